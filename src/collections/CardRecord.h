#pragma once

#include <string>
#include <string_view>

namespace vellumar {

/// A calendar day.
struct CardDate {
    int year = 2000;
    int month = 1;
    int day = 1;

    /// The day as "YYYYMMDD".
    std::string Text() const;
    bool operator==(const CardDate&) const = default;
};

/// Today in local time.
CardDate Today();

/// The first and last days a card may carry. Year 0 and the years before 100 are no days a
/// card's date field can show or keep, so a record naming one reads as today everywhere.
inline constexpr CardDate kFirstCardDay{100, 1, 1};
inline constexpr CardDate kLastCardDay{9999, 12, 31};

/// Whether `date` is a real calendar day from `kFirstCardDay` to `kLastCardDay`.
bool IsCardDay(const CardDate& date);

/// One book card: texts are UTF-8, multi-line ones with "\n" between lines.
struct CardRecord {
    std::string title;
    std::string author;
    CardDate date;
    std::string content;
    std::string memo;

    bool operator==(const CardRecord&) const = default;
};

/// The stored form: title, author, date, content and memo joined by "`", each text as Base64
/// (multi-line texts with every line ended by CRLF), the date as "YYYYMMDD".
std::string FormatCardRecord(const CardRecord& card);

/// Reads the stored form. Fewer than two fields give empty texts and `today`; a date that is
/// not a "YYYYMMDD" of a card day (`IsCardDay`) gives `today`; the memo is read only from a record
/// of exactly five fields. A text that is not valid UTF-8 is read in the running code page.
CardRecord ParseCardRecord(std::string_view data, const CardDate& today);

/// The record of the root type of a new card tree.
CardRecord RootCardRecord(const CardDate& today);

}  // namespace vellumar
