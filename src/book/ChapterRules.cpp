/*
 * Tells chapter headings in lines given in the book's own encoding. A cheap native test runs
 * first: leading blanks are stripped, the byte length is capped, and the line must begin with a
 * pre-encoded keyword. Only then is the line decoded to UTF-32 and tried against the
 * Chinese-numbered, named and English matchers, then the reader's regex. The keyword table and the
 * compiled regex are built once in the constructor and only read afterwards. ScanText splits a
 * block into lines and gives each heading a book offset counted as in ChapterScanner.
 */
#include "book/ChapterRules.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vellumar {
namespace {

using Text = std::u32string_view;

// A line longer than this many bytes cannot hold a heading of kMaxHeadingChars characters in
// any of our encodings, so most lines of running text are passed over by their length alone.
constexpr std::size_t kMaxHeadingBytes = ChapterRules::kMaxHeadingChars * 4;

// Any run of these counts as a number, whatever order the numerals are in, so "第十二章", "第12章" and
// "第１２章" all pass.
constexpr Text kChineseDigits =
    U"0123456789０１２３４５６７８９〇零一二三四五六七八九十百千万萬两兩"
    U"壹贰貳叁參肆伍陆陸柒捌玖拾佰仟廿卅";
// In MatchChineseNumbered one of these must follow the number, with only blanks allowed between
// them.
constexpr Text kUnits = U"章回节節卷集部篇话話";
// A word straight after the unit that shows the line goes on as a sentence: "第三章的结尾".
constexpr Text kSentenceParticles = U"的了里裡中是和与與就也都还還又说說讲講";
// These are skipped before a title. An unnumbered named heading must also be followed by one of
// them, by "篇" or by nothing.
constexpr Text kSeparators = U" \t\u3000\u00A0:：.．、-—–·,，_|~～";
// A heading whose last character is one of these reads as a sentence.
constexpr Text kSentenceEnds = U"。，,；;";

// Named headings; those marked need a number after them ("卷三").
struct NamedHeading {
    Text word;
    bool needsNumber;
};
// Each entry is tried in turn, and one that fails does not stop the later ones, so "大结局" and "结局"
// both match. "卷" alone is no heading, but "卷三" is.
constexpr NamedHeading kNamedHeadings[] = {
    {U"序章", false},   {U"序言", false},   {U"序幕", false}, {U"序曲", false}, {U"楔子", false},
    {U"引子", false},   {U"引言", false},   {U"前言", false}, {U"尾声", false}, {U"尾聲", false},
    {U"后记", false},   {U"後記", false},   {U"番外", false}, {U"终章", false}, {U"終章", false},
    {U"大结局", false}, {U"大結局", false}, {U"结局", false}, {U"結局", false}, {U"卷", true},
};

struct EnglishHeading {
    std::string_view word;
    bool needsNumber;
};
// StartsWithAscii compares case by case, hence a capitalised and an upper-case spelling of each
// word; "chapter 3" in lower case is no heading.
constexpr EnglishHeading kEnglishHeadings[] = {
    {"Chapter", true},    {"CHAPTER", true},    {"Part", true},       {"PART", true},
    {"Book", true},       {"BOOK", true},       {"Volume", true},     {"VOLUME", true},
    {"Prologue", false},  {"PROLOGUE", false},  {"Epilogue", false},  {"EPILOGUE", false},
    {"Preface", false},   {"PREFACE", false},   {"Interlude", false}, {"INTERLUDE", false},
    {"Afterword", false}, {"AFTERWORD", false},
};

// These are all lower case. IsNumberWords lower-cases each part of a token before the lookup, so
// "Twenty-One" matches.
constexpr std::string_view kNumberWords[] = {
    "one",       "two",      "three",    "four",    "five",     "six",      "seven",   "eight",
    "nine",      "ten",      "eleven",   "twelve",  "thirteen", "fourteen", "fifteen", "sixteen",
    "seventeen", "eighteen", "nineteen", "twenty",  "thirty",   "forty",    "fifty",   "sixty",
    "seventy",   "eighty",   "ninety",   "hundred", "thousand", "first",    "second",  "third",
    "fourth",    "fifth",    "sixth",    "seventh", "eighth",   "ninth",    "tenth",
};

bool In(Text set, char32_t c) {
    return set.find(c) != Text::npos;
}

// Trim removes these after decoding. TrimNative, working before decoding, strips only space, tab
// and the encoded ideographic space.
bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

Text Trim(Text text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

Text SkipSeparators(Text text) {
    while (!text.empty() && In(kSeparators, text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

Text SkipBlanks(Text text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// Takes a run of Chinese or Arabic numerals off the front; false when there is none.
bool TakeChineseNumber(Text& text) {
    std::size_t n = 0;
    while (n < text.size() && In(kChineseDigits, text[n])) {
        ++n;
    }
    // "十二章" leaves "章" and returns true; "章" alone removes nothing and returns false.
    text.remove_prefix(n);
    return n > 0;
}

// What follows a heading's number: nothing, or a title that does not read as a sentence.
bool PlausibleTitle(Text rest, bool english) {
    rest = SkipSeparators(rest);
    if (rest.empty()) {
        return true;
    }
    // Only the last character is tested: "第三章写得好。" ends in "。" and is rejected.
    if (In(kSentenceEnds, rest.back())) {
        return false;
    }
    if (english) {
        const bool lowerStart = rest.front() >= 'a' && rest.front() <= 'z';
        // An English title must not start in lower case or end in a period. "Chapter 3 was long."
        // leaves "was long.", which fails on both counts.
        return !lowerStart && rest.back() != '.';
    }
    return true;
}

// Traces "第十二章 风起": after 第 the number "十二" is taken, "章" is the unit, and " 风起" is a plausible
// title. "第三章的结尾" fails at the particle "的".
bool MatchChineseNumbered(Text line) {
    if (line.empty() || line.front() != U'第') {
        return false;
    }
    Text rest = SkipBlanks(line.substr(1));
    if (!TakeChineseNumber(rest)) {
        return false;
    }
    rest = SkipBlanks(rest);
    if (rest.empty() || !In(kUnits, rest.front())) {
        return false;
    }
    rest.remove_prefix(1);
    if (!rest.empty() && In(kSentenceParticles, rest.front())) {
        return false;
    }
    return PlausibleTitle(rest, false);
}

bool MatchNamed(Text line) {
    for (const NamedHeading& named : kNamedHeadings) {
        if (!line.starts_with(named.word)) {
            continue;
        }
        // Blanks before a number are skipped only on the copy. Without a number, `rest` keeps its
        // leading blank, which is a separator, so "序章 风起" passes.
        Text rest = line.substr(named.word.size());
        Text afterNumber = SkipBlanks(rest);
        const bool numbered = TakeChineseNumber(afterNumber);
        if (named.needsNumber && !numbered) {
            continue;
        }
        if (numbered) {
            rest = afterNumber;
        }
        // "番外篇" and "番外二篇" drop the "篇" before the title test.
        if (!rest.empty() && rest.front() == U'篇') {
            rest.remove_prefix(1);
        } else if (!numbered && !rest.empty() && !In(kSeparators, rest.front())) {
            continue;  // "前言不搭后语" goes on as a sentence
        }
        if (PlausibleTitle(rest, false)) {
            return true;
        }
    }
    return false;
}

// The dash counts so that "twenty-one" stays one token; it also makes "Chapter-3" fail the test at
// the start of MatchEnglish.
bool IsAsciiAlnum(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Any run of the seven letters passes, such as "XII" or "ivx", but mixed case like "Xii" does not.
// Tokens longer than 9 letters are refused.
bool IsRoman(std::string_view token) {
    const bool upper = token.find_first_not_of("IVXLCDM") == std::string_view::npos;
    const bool lower = token.find_first_not_of("ivxlcdm") == std::string_view::npos;
    return (upper || lower) && token.size() <= 9;
}

// The token is split at dashes and every part must be a number word: "Twenty-One" gives "twenty"
// and "one", so it returns true, while "Twenty-Three-Bears" fails at "bears".
bool IsNumberWords(std::string_view token) {
    while (!token.empty()) {
        const std::size_t dash = token.find('-');
        std::string word(token.substr(0, dash));
        std::transform(word.begin(), word.end(), word.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
        if (std::find(std::begin(kNumberWords), std::end(kNumberWords), word) ==
            std::end(kNumberWords)) {
            return false;
        }
        token = dash == std::string_view::npos ? std::string_view() : token.substr(dash + 1);
    }
    return true;
}

bool IsEnglishNumber(std::string_view token) {
    if (token.empty()) {
        return false;
    }
    if (token.find_first_not_of("0123456789") == std::string_view::npos) {
        // All-digit tokens are numbers only up to 5 digits, so a year-like "2023" passes but
        // "123456" does not.
        return token.size() <= 5;
    }
    return IsRoman(token) || IsNumberWords(token);
}

bool StartsWithAscii(Text line, std::string_view word) {
    if (line.size() < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Each code point is compared with the ASCII byte, which is exact because the keywords are
        // plain ASCII.
        if (line[i] != static_cast<char32_t>(word[i])) {
            return false;
        }
    }
    return true;
}

bool MatchEnglish(Text line) {
    for (const EnglishHeading& heading : kEnglishHeadings) {
        if (!StartsWithAscii(line, heading.word)) {
            continue;
        }
        Text rest = line.substr(heading.word.size());
        // A letter, digit or dash right after the word means a longer word, so "Chapters" is not
        // "Chapter".
        if (!rest.empty() && IsAsciiAlnum(rest.front())) {
            continue;  // "Chapters", "Party", "Bookshelf"
        }
        Text afterBlanks = SkipBlanks(rest);
        std::string token;
        while (token.size() < afterBlanks.size() && IsAsciiAlnum(afterBlanks[token.size()])) {
            token += static_cast<char>(afterBlanks[token.size()]);
        }
        // A number counts only after at least one blank: "Chapter 12" is numbered, "Chapter:12" is
        // not.
        const bool numbered = afterBlanks.size() < rest.size() && IsEnglishNumber(token);
        if (heading.needsNumber && !numbered) {
            continue;
        }
        if (numbered) {
            // For "CHAPTER XII: The End" the token is "XII", which is Roman, and the rest ": The
            // End" reduces to "The End". That starts in upper case with no period, so the line is
            // a heading.
            rest = afterBlanks.substr(token.size());
        }
        if (PlausibleTitle(rest, true)) {
            return true;
        }
    }
    return false;
}

// Splits `text` into lines at CR LF, CR or LF, as the book's lines are split.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine onLine) {
    const char* begin = text.data();
    const char* const end = text.data() + text.size();
    while (begin < end) {
        const void* lf = std::memchr(begin, '\n', static_cast<std::size_t>(end - begin));
        const char* lineEnd = lf != nullptr ? static_cast<const char*>(lf) : end;
        const void* cr = std::memchr(begin, '\r', static_cast<std::size_t>(lineEnd - begin));
        const char* next;
        if (cr != nullptr) {
            lineEnd = static_cast<const char*>(cr);
            next = lineEnd + 1;
            if (next < end && *next == '\n') {
                ++next;
            }
        } else {
            next = lf != nullptr ? lineEnd + 1 : end;
        }
        onLine(std::string_view(begin, static_cast<std::size_t>(lineEnd - begin)));
        begin = next;
    }
}

}  // namespace

// A bad pattern is caught and comes back as null rules plus a message, so the caller gets a result
// rather than an exception.
ChapterRulesResult ChapterRules::Build(std::shared_ptr<const HeadingEncoding> encoding,
                                       const std::string& userRule) {
    std::optional<std::regex> compiled;
    if (!userRule.empty()) {
        try {
            compiled.emplace(userRule, std::regex::ECMAScript | std::regex::optimize);
        } catch (const std::regex_error& error) {
            return {nullptr, "the chapter rule \"" + userRule +
                                 "\" is not a valid regular expression (" + error.what() + ")"};
        }
    }
    return {std::make_shared<ChapterRules>(std::move(encoding), std::move(compiled)), {}};
}

ChapterRules::ChapterRules(std::shared_ptr<const HeadingEncoding> encoding,
                           std::optional<std::regex> userRule)
    : encoding_(std::move(encoding)), userRule_(std::move(userRule)) {
    // "第" serves as the keyword for every Chinese-numbered heading.
    std::vector<std::string> keywords = {"第"};
    for (const NamedHeading& named : kNamedHeadings) {
        keywords.push_back(EncodeUtf8(named.word));
    }
    for (const EnglishHeading& english : kEnglishHeadings) {
        keywords.emplace_back(english.word);
    }
    for (const std::string& keyword : keywords) {
        // A keyword the encoding gives back empty is left out, and a duplicate encoding is stored
        // once; startBytes_ marks each first byte for the fast test.
        std::string bytes = encoding_->FromUtf8(keyword);
        if (!bytes.empty() && std::find(starts_.begin(), starts_.end(), bytes) == starts_.end()) {
            startBytes_[static_cast<unsigned char>(bytes.front())] = true;
            starts_.push_back(std::move(bytes));
        }
    }
    // This is empty when the encoding has no ideographic space, and TrimNative then skips that
    // check.
    wideSpace_ = encoding_->FromUtf8("\u3000");
}

// Only the front is trimmed, because a trailing blank does not affect the prefix test; Trim
// removes blanks at both ends after decoding.
std::string_view ChapterRules::TrimNative(std::string_view line) const {
    for (;;) {
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        } else if (!wideSpace_.empty() && line.starts_with(wideSpace_)) {
            line.remove_prefix(wideSpace_.size());
        } else {
            return line;
        }
    }
}

bool ChapterRules::MayStartHeading(std::string_view trimmed) const {
    if (trimmed.empty()) {
        return false;
    }
    // Any pattern might match any line, so with a user rule the keyword filter cannot reject
    // anything.
    if (userRule_) {
        return true;
    }
    // The one-byte table rejects most lines before any prefix comparison.
    if (!startBytes_[static_cast<unsigned char>(trimmed.front())]) {
        return false;
    }
    return std::any_of(starts_.begin(), starts_.end(),
                       [&](const std::string& start) { return trimmed.starts_with(start); });
}

std::optional<std::string> ChapterRules::MatchBuiltIn(Text line) const {
    if (MatchChineseNumbered(line) || MatchNamed(line) || MatchEnglish(line)) {
        // The title is the whole trimmed line, not just its text after the number.
        return EncodeUtf8(line);
    }
    return std::nullopt;
}

std::optional<std::string> ChapterRules::HeadingTitle(std::string_view line) const {
    const std::string_view trimmed = TrimNative(line);
    // This byte cap is 200, four times 50 characters, and turns away long running text before any
    // decoding.
    if (trimmed.size() > kMaxHeadingBytes || !MayStartHeading(trimmed)) {
        return std::nullopt;
    }
    const std::u32string decoded = DecodeUtf8(encoding_->ToUtf8(trimmed));
    const Text text = Trim(decoded);
    // The character cap is applied after decoding and the full trim, since a byte count only
    // bounds it.
    if (text.empty() || text.size() > kMaxHeadingChars) {
        return std::nullopt;
    }
    if (auto title = MatchBuiltIn(text)) {
        return title;
    }
    // The reader's regex is tried only when no built-in rule matched. regex_search finds the
    // pattern anywhere in the UTF-8 line.
    if (userRule_) {
        std::string utf8 = EncodeUtf8(text);
        if (std::regex_search(utf8, *userRule_)) {
            return utf8;
        }
    }
    return std::nullopt;
}

std::int64_t ChapterRules::ScanText(std::string_view text, std::int64_t firstOffset,
                                    const std::function<void(Chapter)>& found) const {
    std::int64_t offset = firstOffset;
    ForEachLine(text, [&](std::string_view line) {
        if (auto title = HeadingTitle(line)) {
            found({offset, std::move(*title)});
        }
        // Each line adds its length plus 2 whatever break it really had, the same count
        // ChapterScanner::Work uses, so both give the same offsets. Empty text returns
        // `firstOffset`.
        offset += static_cast<std::int64_t>(line.size()) + 2;
    });
    return offset;
}

}  // namespace vellumar
