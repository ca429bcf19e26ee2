// Builds the GB2312 <-> Big5 conversion tables from glibc iconv's GB2312 and BIG5 mappings and
// the Unihan variant data, and writes them as C++ source.
//
// usage: generate_gbbig5_tables UNIHAN_VARIANTS UNICODE_DATA OUTPUT.cpp
// (UNIHAN_VARIANTS may be bzip2-compressed, as Debian ships it.)
//
// A source cell maps to the first of these that the target set has:
//   1. the same character;
//   2. its simplified or traditional form, in the order Unihan lists them;
//   3. for ideographs: a Z-variant (the same character in another glyph shape); from GB2312
//      only, a semantic variant (卧 becomes 臥); then the simplified or traditional form of a
//      Z-variant or semantic variant (so a variant spelling such as 歎 reaches the simplified
//      form of its standard character, 叹);
//   4. for symbols and letters: the character a compatibility form stands for (a small,
//      vertical, narrow or wide form) or the full-width form of that character; the light line
//      with the same arms for a heavy or dashed box-drawing line; the bare letter, full-width,
//      for a Latin letter with marks (pinyin); the single character inside an enclosed or
//      parenthesised digit or ideograph; or one of a few look-alike signs of the same meaning.
// Semantic variants are taken from GB2312 only: its characters are the standard forms that
// replaced their variants, so Big5's variant spells the same word; Big5 keeps many variants
// that are words of their own in GB2312 use (妳 is not 奶), so those go through rule 2 only.
// Cells without a counterpart, and the ideographic space of both sets, hold two spaces (0x2020).
//
// With Unicode 15 data this maps 6933 GB2312 cells and 7116 Big5 cells; the GB2312 cells left
// empty are mostly modern chemical and dialect characters that Big5 lacks in every form.

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kNoCounterpart = 0x2020;
constexpr char32_t kIdeographicSpace = 0x3000;

using CodeToChar = std::map<std::uint16_t, char32_t>;
using CharToCode = std::map<char32_t, std::uint16_t>;
using VariantMap = std::map<char32_t, std::vector<char32_t>>;

struct Variants {
    VariantMap traditional;
    VariantMap simplified;
    VariantMap zVariant;
    VariantMap semantic;
};

struct UnicodeInfo {
    std::map<char32_t, std::string> category;
    std::map<char32_t, std::string> name;
    std::map<char32_t, char32_t> compatibilityOf;  // single-character decompositions only
    std::map<char32_t, char32_t> canonicalFirst;   // first character of a canonical decomposition
    std::map<char32_t, char32_t> enclosedContent;  // "(1)", "1.", circled 1 and the like
};

/// The layout of one table: which source cells it has and where each goes.
struct TableShape {
    unsigned firstLead, lastLead;
    std::vector<std::pair<unsigned, unsigned>> trailRanges;
    std::size_t entries;
};

bool IsPrivateUse(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

bool IsIdeograph(char32_t c) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || c >= 0x20000 ||
           (c >= 0x2E80 && c <= 0x2FDF);
}

// Every two-byte code of `charset` that iconv turns into one character outside the private use
// area.
CodeToChar ReadCharset(const char* charset) {
    CodeToChar codes;
    iconv_t cd = iconv_open("UTF-32BE", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::cerr << "iconv does not know " << charset << "\n";
        std::exit(1);
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            unsigned char out[8];
            char* inPtr = in;
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t inLeft = 2;
            std::size_t outLeft = sizeof out;
            std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            if (rc == static_cast<std::size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 4) {
                continue;
            }
            char32_t c = static_cast<char32_t>(out[0]) << 24 | static_cast<char32_t>(out[1]) << 16 |
                         static_cast<char32_t>(out[2]) << 8 | out[3];
            if (!IsPrivateUse(c)) {
                codes[static_cast<std::uint16_t>(lead << 8 | trail)] = c;
            }
        }
    }
    iconv_close(cd);
    return codes;
}

CharToCode Invert(const CodeToChar& codes) {
    CharToCode chars;
    for (const auto& [code, c] : codes) {
        chars.emplace(c, code);  // the lowest code of a duplicated character wins
    }
    return chars;
}

std::string ReadText(const std::string& path) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bz2") == 0) {
        std::string command = "bzip2 -dc '" + path + "'";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        if (!pipe) {
            return {};
        }
        std::string text;
        char buffer[65536];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) {
            text.append(buffer, got);
        }
        return text;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

char32_t ParseCodePoint(const std::string& field) {
    std::size_t start = field.rfind("U+", 0) == 0 ? 2 : 0;
    return static_cast<char32_t>(std::stoul(field.substr(start), nullptr, 16));
}

Variants ReadVariants(const std::string& path) {
    Variants variants;
    std::istringstream lines(ReadText(path));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string code, field, value;
        std::getline(fields, code, '\t');
        std::getline(fields, field, '\t');
        VariantMap* target = field == "kTraditionalVariant"  ? &variants.traditional
                             : field == "kSimplifiedVariant" ? &variants.simplified
                             : field == "kZVariant"          ? &variants.zVariant
                             : field == "kSemanticVariant"   ? &variants.semantic
                                                             : nullptr;
        if (target == nullptr) {
            continue;
        }
        auto& list = (*target)[ParseCodePoint(code)];
        while (fields >> value) {
            list.push_back(ParseCodePoint(value.substr(0, value.find('<'))));
        }
    }
    return variants;
}

std::vector<char32_t> ParseCodePoints(const std::string& text) {
    std::vector<char32_t> points;
    std::istringstream fields(text);
    std::string field;
    while (fields >> field) {
        points.push_back(ParseCodePoint(field));
    }
    return points;
}

// "(X)", "D." and a circled X stand for the single character X inside.
void NoteEnclosedContent(UnicodeInfo& info, char32_t c, const std::string& decomposition) {
    const std::string circle = "<circle> ";
    const std::string compat = "<compat> ";
    if (decomposition.rfind(circle, 0) == 0) {
        auto points = ParseCodePoints(decomposition.substr(circle.size()));
        if (points.size() == 1) {
            info.enclosedContent[c] = points[0];
        }
    } else if (decomposition.rfind(compat, 0) == 0) {
        auto points = ParseCodePoints(decomposition.substr(compat.size()));
        if (points.size() == 3 && points[0] == U'(' && points[2] == U')') {
            info.enclosedContent[c] = points[1];
        } else if (points.size() == 2 && points[0] >= U'0' && points[0] <= U'9' &&
                   points[1] == U'.') {
            info.enclosedContent[c] = points[0];
        }
    }
}

void NoteDecomposition(UnicodeInfo& info, char32_t c, std::string decomposition) {
    NoteEnclosedContent(info, c, decomposition);
    if (!decomposition.empty() && decomposition[0] != '<') {
        info.canonicalFirst[c] = ParseCodePoints(decomposition).front();
    }
    static const char* const kKeptTags[] = {"<compat> ", "<wide> ", "<narrow> ", "<small> ",
                                            "<vertical> "};
    for (const char* tag : kKeptTags) {
        std::string t = tag;
        if (decomposition.rfind(t, 0) == 0) {
            decomposition.erase(0, t.size());
            break;
        }
    }
    if (!decomposition.empty() && decomposition[0] != '<' &&
        decomposition.find(' ') == std::string::npos) {
        info.compatibilityOf[c] = ParseCodePoint(decomposition);
    }
}

UnicodeInfo ReadUnicodeData(const std::string& path) {
    UnicodeInfo info;
    std::istringstream lines(ReadText(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        std::string part;
        while (std::getline(parts, part, ';')) {
            fields.push_back(part);
        }
        if (fields.size() < 6) {
            continue;
        }
        char32_t c = ParseCodePoint(fields[0]);
        info.name[c] = fields[1];
        info.category[c] = fields[2];
        NoteDecomposition(info, c, fields[5]);
    }
    return info;
}

bool HasCategory(const UnicodeInfo& info, char32_t c, const char* classes) {
    auto it = info.category.find(c);
    return it != info.category.end() &&
           std::string(classes).find(it->second[0]) != std::string::npos;
}

std::string NameOf(const UnicodeInfo& info, char32_t c) {
    auto it = info.name.find(c);
    return it == info.name.end() ? std::string() : it->second;
}

// The arms of a box-drawing line as bits: up 1, down 2, left 4, right 8. Weight and dashes are
// ignored; double lines, arcs and diagonals are shapes of their own and yield 0.
unsigned BoxArms(const UnicodeInfo& info, char32_t c) {
    const std::string prefix = "BOX DRAWINGS ";
    const std::string name = NameOf(info, c);
    if (name.rfind(prefix, 0) != 0 || name.find("DOUBLE") != std::string::npos ||
        name.find("ARC") != std::string::npos || name.find("DIAGONAL") != std::string::npos) {
        return 0;
    }
    static const std::map<std::string, unsigned> kArms = {
        {"UP", 1}, {"DOWN", 2}, {"LEFT", 4}, {"RIGHT", 8}, {"VERTICAL", 3}, {"HORIZONTAL", 12}};
    unsigned arms = 0;
    std::istringstream words(name.substr(prefix.size()));
    std::string word;
    while (words >> word) {
        auto it = kArms.find(word);
        arms |= it == kArms.end() ? 0 : it->second;
    }
    return arms;
}

bool IsPlainLightBox(const UnicodeInfo& info, char32_t c) {
    const std::string name = NameOf(info, c);
    return name.rfind("BOX DRAWINGS LIGHT ", 0) == 0 && name.find("DASH") == std::string::npos &&
           BoxArms(info, c) != 0;
}

// Signs that differ in shape only, as the two sets print the same mark.
const std::map<char32_t, char32_t> kLookAlikes = {
    {U'≤', U'≦'}, {U'≦', U'≤'}, {U'≥', U'≧'},  {U'≧', U'≥'}, {U'‖', U'∥'}, {U'∥', U'‖'},
    {U'≈', U'≒'}, {U'≒', U'≈'}, {U'∶', U'：'}, {U'―', U'—'}, {U'—', U'―'},
};

class CounterpartFinder {
public:
    CounterpartFinder(const CharToCode& target, const VariantMap& primary, const Variants& variants,
                      const UnicodeInfo& info, bool takeSemanticVariants)
        : target_(target),
          primary_(primary),
          variants_(variants),
          info_(info),
          takeSemanticVariants_(takeSemanticVariants) {
        for (const auto& [c, code] : target_) {
            if (IsPlainLightBox(info_, c)) {
                lightBoxes_.emplace(BoxArms(info_, c), code);
            }
        }
    }

    std::uint16_t Find(char32_t c) const {
        if (c == kIdeographicSpace) {
            return kNoCounterpart;
        }
        if (auto code = Lookup(c)) {
            return code;
        }
        if (auto code = FirstOf(primary_, c)) {
            return code;
        }
        if (IsIdeograph(c)) {
            return IdeographCounterpart(c);
        }
        return SymbolCounterpart(c);
    }

private:
    std::uint16_t Lookup(char32_t c) const {
        auto it = target_.find(c);
        return it == target_.end() ? 0 : it->second;
    }

    // The character itself or, for printable ASCII, its full-width form: the sets hold only
    // double-byte characters.
    std::uint16_t LookupOrWide(char32_t c) const {
        if (auto code = Lookup(c)) {
            return code;
        }
        return c >= 0x21 && c <= 0x7E ? Lookup(c + 0xFEE0) : 0;
    }

    std::uint16_t FirstOf(const VariantMap& map, char32_t c) const {
        auto it = map.find(c);
        if (it == map.end()) {
            return 0;
        }
        for (char32_t v : it->second) {
            if (auto code = Lookup(v)) {
                return code;
            }
        }
        return 0;
    }

    std::uint16_t PrimaryOfVariants(const VariantMap& map, char32_t c) const {
        auto it = map.find(c);
        if (it == map.end()) {
            return 0;
        }
        for (char32_t v : it->second) {
            if (auto code = FirstOf(primary_, v)) {
                return code;
            }
        }
        return 0;
    }

    std::uint16_t IdeographCounterpart(char32_t c) const {
        if (auto code = FirstOf(variants_.zVariant, c)) {
            return code;
        }
        if (takeSemanticVariants_) {
            if (auto code = FirstOf(variants_.semantic, c)) {
                return code;
            }
        }
        if (auto code = PrimaryOfVariants(variants_.zVariant, c)) {
            return code;
        }
        if (auto code = PrimaryOfVariants(variants_.semantic, c)) {
            return code;
        }
        return kNoCounterpart;
    }

    std::uint16_t SymbolCounterpart(char32_t c) const {
        const std::uint16_t found[] = {CompatibilityCounterpart(c), BoxCounterpart(c),
                                       BareLetter(c), EnclosedContent(c), LookAlike(c)};
        for (std::uint16_t code : found) {
            if (code != 0) {
                return code;
            }
        }
        return kNoCounterpart;
    }

    std::uint16_t CompatibilityCounterpart(char32_t c) const {
        auto it = info_.compatibilityOf.find(c);
        if (it == info_.compatibilityOf.end() || !HasCategory(info_, c, "PS")) {
            return 0;
        }
        return LookupOrWide(it->second);
    }

    std::uint16_t BoxCounterpart(char32_t c) const {
        const unsigned arms = BoxArms(info_, c);
        auto it = lightBoxes_.find(arms);
        return arms == 0 || it == lightBoxes_.end() ? 0 : it->second;
    }

    // A Latin letter with tone marks or other marks (pinyin) becomes the bare letter.
    std::uint16_t BareLetter(char32_t c) const {
        if (c < 0x80 || c > 0x24F || !HasCategory(info_, c, "L")) {
            return 0;
        }
        char32_t base = c;
        for (auto it = info_.canonicalFirst.find(base); it != info_.canonicalFirst.end();
             it = info_.canonicalFirst.find(base)) {
            base = it->second;
        }
        return base < 0x80 ? LookupOrWide(base) : 0;
    }

    std::uint16_t EnclosedContent(char32_t c) const {
        auto it = info_.enclosedContent.find(c);
        return it == info_.enclosedContent.end() ? 0 : LookupOrWide(it->second);
    }

    std::uint16_t LookAlike(char32_t c) const {
        auto it = kLookAlikes.find(c);
        return it == kLookAlikes.end() ? 0 : Lookup(it->second);
    }

    const CharToCode& target_;
    const VariantMap& primary_;
    const Variants& variants_;
    const UnicodeInfo& info_;
    const bool takeSemanticVariants_;
    std::map<unsigned, std::uint16_t> lightBoxes_;
};

std::vector<std::uint16_t> BuildTable(const TableShape& shape, const CodeToChar& source,
                                      const CounterpartFinder& finder, std::size_t& mapped) {
    std::vector<std::uint16_t> table;
    table.reserve(shape.entries);
    mapped = 0;
    for (unsigned lead = shape.firstLead; lead <= shape.lastLead; ++lead) {
        for (const auto& [first, last] : shape.trailRanges) {
            for (unsigned trail = first; trail <= last; ++trail) {
                auto it = source.find(static_cast<std::uint16_t>(lead << 8 | trail));
                std::uint16_t entry = it == source.end() ? kNoCounterpart : finder.Find(it->second);
                mapped += entry != kNoCounterpart;
                table.push_back(entry);
            }
        }
    }
    return table;
}

void WriteTable(std::ostream& out, const char* name, const std::vector<std::uint16_t>& table) {
    out << "const std::array<std::uint16_t, " << table.size() << "> " << name << " = {{\n";
    char cell[16];
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::snprintf(cell, sizeof cell, "0x%04X,", table[i]);
        out << (i % 12 == 0 ? "    " : " ") << cell << (i % 12 == 11 ? "\n" : "");
    }
    if (table.size() % 12 != 0) {
        out << "\n";
    }
    out << "}};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: generate_gbbig5_tables UNIHAN_VARIANTS UNICODE_DATA OUTPUT.cpp\n";
        return 2;
    }
    const Variants variants = ReadVariants(argv[1]);
    const UnicodeInfo info = ReadUnicodeData(argv[2]);
    if (variants.traditional.empty() || info.category.empty()) {
        std::cerr << "cannot read the Unicode data files\n";
        return 1;
    }
    const CodeToChar gb = ReadCharset("GB2312");
    const CodeToChar big5 = ReadCharset("BIG5");
    const CharToCode gbChars = Invert(gb);
    const CharToCode big5Chars = Invert(big5);

    const TableShape gbShape{0xA1, 0xF7, {{0xA1, 0xFE}}, 87 * 94};
    const TableShape big5Shape{0xA1, 0xFE, {{0x40, 0x7E}, {0xA1, 0xFE}}, 94 * 157};
    std::size_t gbMapped = 0;
    std::size_t big5Mapped = 0;
    const auto gbToBig5 = BuildTable(
        gbShape, gb, CounterpartFinder(big5Chars, variants.traditional, variants, info, true),
        gbMapped);
    const auto big5ToGb = BuildTable(
        big5Shape, big5, CounterpartFinder(gbChars, variants.simplified, variants, info, false),
        big5Mapped);

    std::ofstream out(argv[3], std::ios::binary);
    out << "// Generated by tools/gbbig5/GenerateGbBig5Tables.cpp from glibc iconv's GB2312 and "
           "BIG5\n// mappings and the Unihan variant data. Do not edit; rebuild with the target\n"
           "// regenerate_gbbig5_tables.\n"
           "// Cells with a counterpart: GB to Big5 "
        << gbMapped << ", Big5 to GB " << big5Mapped
        << ".\n\n#include \"textconv/GbBig5Tables.h\"\n\nnamespace vellumar {\n\n"
           "// clang-format off\n";
    WriteTable(out, "kGbToBig5Table", gbToBig5);
    out << "\n";
    WriteTable(out, "kBig5ToGbTable", big5ToGb);
    out << "// clang-format on\n\n}  // namespace vellumar\n";
    if (!out) {
        std::cerr << "cannot write " << argv[3] << "\n";
        return 1;
    }
    std::cout << "GB to Big5: " << gbMapped << " cells mapped; Big5 to GB: " << big5Mapped
              << " cells mapped\n";
    return 0;
}
