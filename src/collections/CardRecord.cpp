#include "collections/CardRecord.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <tuple>
#include <vector>

#include "collections/StoredText.h"
#include "textconv/StoredBase64.h"

namespace vellumar {
namespace {

// Content lines are stored ending in CR LF, and reading takes one CR off each CR LF. So every
// line feed is written with a CR of its own and every other CR is kept as it is: the card reads
// back exactly, a lone CR or a CR before a line break included.
std::string EncodeLines(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return EncodeStoredBase64(crlf + "\r\n");
}

// A title or author is stored as it is, except that reading takes one CR off each CR LF and
// drops one line break at its end: a CR LF gets a second CR, and a text that ends in a line
// break gets a second, so what is read back is what was written.
std::string EncodeField(std::string_view text) {
    std::string field;
    for (const char c : text) {
        if (c == '\n' && !field.empty() && field.back() == '\r') {
            field += '\r';
        }
        field += c;
    }
    if (!field.empty() && field.back() == '\n') {
        field += '\n';
    }
    return EncodeStoredBase64(field);
}

std::string DecodeText(std::string_view field) {
    std::string bytes = DecodeStoredBase64(field);
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        text += bytes[i];
    }
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return ReadStoredText(text);
}

std::optional<CardDate> ParseDate(std::string_view text) {
    if (text.size() != 8) {
        return std::nullopt;
    }
    int value = 0;
    auto result = std::from_chars(text.data(), text.data() + 8, value);
    if (result.ec != std::errc() || result.ptr != text.data() + 8) {
        return std::nullopt;
    }
    const CardDate date{value / 10000, value / 100 % 100, value % 100};
    return IsCardDay(date) ? std::optional(date) : std::nullopt;
}

std::vector<std::string_view> SplitFields(std::string_view data) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t mark = data.find('`');
        fields.push_back(data.substr(0, mark));
        if (mark == std::string_view::npos) {
            return fields;
        }
        data.remove_prefix(mark + 1);
    }
}

}  // namespace

std::string CardDate::Text() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year % 10000, month % 100, day % 100);
    return text;
}

bool IsCardDay(const CardDate& date) {
    const auto tuple = [](const CardDate& d) { return std::tie(d.year, d.month, d.day); };
    const std::chrono::year_month_day day{std::chrono::year(date.year),
                                          std::chrono::month(static_cast<unsigned>(date.month)),
                                          std::chrono::day(static_cast<unsigned>(date.day))};
    return day.ok() && tuple(date) >= tuple(kFirstCardDay) && tuple(date) <= tuple(kLastCardDay);
}

CardDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string FormatCardRecord(const CardRecord& card) {
    return EncodeField(card.title) + '`' + EncodeField(card.author) + '`' + card.date.Text() + '`' +
           EncodeLines(card.content) + '`' + EncodeLines(card.memo);
}

CardRecord ParseCardRecord(std::string_view data, const CardDate& today) {
    CardRecord card;
    card.date = today;
    std::vector<std::string_view> fields = SplitFields(data);
    if (fields.size() < 2) {
        return card;
    }
    card.title = DecodeText(fields[0]);
    card.author = DecodeText(fields[1]);
    if (fields.size() > 2) {
        card.date = ParseDate(fields[2]).value_or(today);
    }
    if (fields.size() > 3) {
        card.content = DecodeText(fields[3]);
    }
    if (fields.size() == 5) {
        card.memo = DecodeText(fields[4]);
    }
    return card;
}

CardRecord RootCardRecord(const CardDate& today) {
    return {"", "", today, "Book Cards Tree Root.\nCannot be deleted.", ""};
}

}  // namespace vellumar
