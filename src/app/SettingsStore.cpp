/*
 * Reads and writes the settings file through an IniFile, driven by tables. Each key is paired with
 * a pointer to a member of GeneralSettings or AppearanceScheme, and ReadField and WriteField visit
 * that pointer to call the file's string, bool or integer accessor. Section "general" is read in
 * one key order and written in another. Scheme sections "faceN" share one key list, are clamped on
 * reading, and DeleteScheme shifts later schemes down to close a gap. Save wraps the general and
 * scheme writes in an outer batch.
 */
#include "app/SettingsStore.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/ExitDialogs.h"
#include "app/SettingRanges.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"

namespace vellumar {
namespace {

/// A member of a settings struct stored under a key of its section.
template <typename Settings>
using Field = std::variant<std::string Settings::*, bool Settings::*, std::int32_t Settings::*>;

// One key of a section together with the member it maps to; the key tables below are built from
// these.
template <typename Settings>
struct KeyField {
    std::string_view key;
    Field<Settings> field;
};

/// Section "general" in the order its keys are written; a new file lists them so.
constexpr KeyField<GeneralSettings> kWriteOrder[] = {
    {"lastdir", &GeneralSettings::lastdir},
    {"lastfile", &GeneralSettings::lastfile},
    {"mainexit", &GeneralSettings::mainexit},
    {"lastpagex", &GeneralSettings::lastpagex},
    {"filemask", &GeneralSettings::filemask},
    {"filetypeused", &GeneralSettings::filetypeused},
    {"mainleft", &GeneralSettings::mainleft},
    {"maintop", &GeneralSettings::maintop},
    {"mainheight", &GeneralSettings::mainheight},
    {"mainwidth", &GeneralSettings::mainwidth},
    {"bookleft", &GeneralSettings::bookleft},
    {"booktop", &GeneralSettings::booktop},
    {"bookheight", &GeneralSettings::bookheight},
    {"bookwidth", &GeneralSettings::bookwidth},
    {"mainmax", &GeneralSettings::mainmax},
    {"bookwinmax", &GeneralSettings::bookwinmax},
    {"bookmax", &GeneralSettings::bookmax},
    {"trayicon", &GeneralSettings::trayicon},
    {"autohtml", &GeneralSettings::autohtml},
    {"autosort", &GeneralSettings::autosort},
    {"fontsmooth", &GeneralSettings::fontsmooth},
    {"toolbar", &GeneralSettings::toolbar},
    {"statusbar", &GeneralSettings::statusbar},
    {"toolbar2", &GeneralSettings::toolbar2},
    {"statusbar2", &GeneralSettings::statusbar2},
    {"previewright", &GeneralSettings::previewright},
    {"preview", &GeneralSettings::preview},
    {"gbbig5", &GeneralSettings::gbbig5},
    {"SpeedTime", &GeneralSettings::SpeedTime},
    {"SpeedMode", &GeneralSettings::SpeedMode},
    {"face", &GeneralSettings::face},
    {"chapterrule", &GeneralSettings::chapterrule},
};

/// The keys read at start, in their order; `gbbig5` is not among them.
constexpr std::string_view kReadOrder[] = {
    "lastdir",     "lastfile",  "mainexit",   "lastpagex",    "filemask",  "filetypeused",
    "mainleft",    "maintop",   "mainheight", "mainwidth",    "bookleft",  "booktop",
    "bookheight",  "bookwidth", "mainmax",    "bookwinmax",   "bookmax",   "trayicon",
    "autohtml",    "autosort",  "fontsmooth", "SpeedTime",    "SpeedMode", "toolbar",
    "statusbar",   "toolbar2",  "statusbar2", "previewright", "preview",   "face",
    "chapterrule",
};

/// A scheme section's keys, read and written in this order.
constexpr KeyField<AppearanceScheme> kSchemeKeys[] = {
    {"facename", &AppearanceScheme::facename},
    {"linecolor", &AppearanceScheme::linecolor},
    {"papercolor", &AppearanceScheme::papercolor},
    {"showlines", &AppearanceScheme::showlines},
    {"linespace", &AppearanceScheme::linespace},
    {"showpagecnt", &AppearanceScheme::showpagecnt},
    {"showtitle", &AppearanceScheme::showtitle},
    {"bookfont", &AppearanceScheme::bookfont},
    {"titlefont", &AppearanceScheme::titlefont},
    {"margintop", &AppearanceScheme::margintop},
    {"marginleft", &AppearanceScheme::marginleft},
    {"marginright", &AppearanceScheme::marginright},
    {"marginbottom", &AppearanceScheme::marginbottom},
};

// Precondition: every key of kReadOrder must also appear in kWriteOrder, because the search result
// is used without checking for the end.
const Field<GeneralSettings>& FieldOf(std::string_view key) {
    return std::find_if(std::begin(kWriteOrder), std::end(kWriteOrder),
                        [key](const KeyField<GeneralSettings>& entry) { return entry.key == key; })
        ->field;
}

/// Reads one member; a missing or unreadable key leaves it as it was.
template <typename Settings>
void ReadField(const IniFile& file, std::string_view section, std::string_view key,
               const Field<Settings>& field, Settings& settings) {
    // The member's type, known at compile time, picks which of the three file readers is called;
    // integers take the last branch.
    std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(settings.*member)>;
            Value& value = settings.*member;
            if constexpr (std::is_same_v<Value, std::string>) {
                value = file.ReadString(section, key, value);
            } else if constexpr (std::is_same_v<Value, bool>) {
                value = file.ReadBool(section, key, value);
            } else {
                value = file.ReadInteger(section, key, value);
            }
        },
        field);
}

template <typename Settings>
void WriteField(IniFile& file, std::string_view section, std::string_view key,
                const Field<Settings>& field, const Settings& settings) {
    std::visit(
        [&](auto member) {
            const auto& value = settings.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                file.WriteString(section, key, value);
            } else if constexpr (std::is_same_v<Value, bool>) {
                file.WriteBool(section, key, value);
            } else {
                file.WriteInteger(section, key, value);
            }
        },
        field);
}

// Limits a text to kMaxTextLength bytes. When the cut would fall inside a character of the running
// code page, it steps back by one byte only.
std::string CutText(std::string text) {
    if (text.size() <= AppearanceScheme::kMaxTextLength) {
        return text;
    }
    std::size_t length = AppearanceScheme::kMaxTextLength;
    if (!CodePage::Running().IsCharBoundary(text, length)) {
        --length;
    }
    text.resize(length);
    return text;
}

/// The scheme as stored, without touching any font.
AppearanceScheme ReadScheme(const IniFile& file, const std::string& section) {
    // Starts from a default-constructed scheme, so any key missing from the section keeps its
    // default.
    AppearanceScheme scheme;
    for (const auto& entry : kSchemeKeys) {
        ReadField(file, section, entry.key, entry.field, scheme);
    }
    // The name is cut to the stored limit and the numbers are clamped, so a hand-edited section
    // cannot bring an over-long name or an out-of-range value.
    scheme.facename = CutText(std::move(scheme.facename));
    ClampScheme(scheme);
    return scheme;
}

void WriteScheme(IniFile& file, const std::string& section, const AppearanceScheme& scheme) {
    for (const auto& entry : kSchemeKeys) {
        WriteField(file, section, entry.key, entry.field, scheme);
    }
}

/// A font string as it comes back after loading into a font and saving again.
std::string Normalised(const std::string& fontString) {
    // A string that does not parse as a font is returned unchanged.
    std::optional<FontRecord> font = StringToFont(fontString);
    return font ? FontToString(*font) : fontString;
}

/// The number of a section named "face" (any case) followed by decimal digits.
std::optional<int> SchemeNumberOf(std::string_view section) {
    // At least one character must follow the four-letter prefix. "face" alone is rejected, and
    // "Face12" yields 12.
    if (section.size() <= 4) {
        return std::nullopt;
    }
    std::string prefix(section.substr(0, 4));
    for (char& c : prefix) {
        // Lowercases ASCII letters only, so the result does not depend on the locale.
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::string_view digits = section.substr(4);
    bool allDigits =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (prefix != "face" || !allDigits) {
        return std::nullopt;
    }
    // The parse result is returned as it is, so digits that the parser rejects give no number
    // either.
    return IniFile::TryParseInteger(digits);
}

}  // namespace

SettingsStore::SettingsStore(const std::string& programDir) : file_(programDir + kFileName) {
    // Every refused write is told, the recent-files list and schemes that others write
    // through `File()` included; while the program ends, in its one report with the reason.
    file_.OnRefusedWrite([this](const std::string& path) {
        if (ExitDialogs* exit = ExitDialogs::Active(); exit != nullptr && exit->Gathering()) {
            exit->AddFailedWrite(path, file_.LastError());
            return;
        }
        Dialogs().Message("Error", "Unable to write to " + path, MsgIcon::Error, MsgButtons::Ok);
    });
}

std::string SettingsStore::SchemeSection(int number) {
    // Example: 3 gives "face3", which SchemeNumberOf reads back as 3.
    return "face" + std::to_string(number);
}

void SettingsStore::Load(GeneralSettings& general, Appearance& appearance) const {
    // The scheme to load is chosen by the face number just read, so the general section must be
    // loaded first.
    general = LoadGeneral();
    LoadScheme(general.face, appearance);
}

bool SettingsStore::Save(const GeneralSettings& general, Appearance& appearance) {
    // One file write for both, so a refused write is reported once.
    file_.BeginBatch();
    SaveGeneral(general);
    SaveScheme(general.face, appearance);
    return file_.EndBatch();
}

GeneralSettings SettingsStore::LoadGeneral() const {
    GeneralSettings general;
    // kReadOrder lacks gbbig5, so that field keeps its default on every load even though Save
    // writes it.
    for (std::string_view key : kReadOrder) {
        ReadField(file_, kGeneral, key, FieldOf(key), general);
    }
    // Clamped only after all keys are read, so an out-of-range value in the file never reaches the
    // caller.
    ClampGeneral(general);
    return general;
}

bool SettingsStore::SaveGeneral(const GeneralSettings& general) {
    // Has its own batch, so a call made outside `Save` also writes the file once.
    file_.BeginBatch();
    for (const auto& entry : kWriteOrder) {
        WriteField(file_, kGeneral, entry.key, entry.field, general);
    }
    return file_.EndBatch();
}

void SettingsStore::LoadScheme(int face, Appearance& appearance) const {
    appearance.scheme = ReadScheme(file_, SchemeSection(face));
    if (std::optional<FontRecord> font = StringToFont(appearance.scheme.bookfont)) {
        appearance.textFont = *font;
    }
    if (std::optional<FontRecord> font = StringToFont(appearance.scheme.titlefont)) {
        appearance.titleFont = *font;
    }
}

bool SettingsStore::SaveScheme(int face, Appearance& appearance) {
    // The name is cut again because it may have changed since it was loaded.
    appearance.scheme.facename = CutText(appearance.scheme.facename);
    // The font strings are rebuilt from the live fonts, so the fonts, not the strings stored
    // earlier, are what gets written.
    appearance.scheme.bookfont = FontToString(appearance.textFont);
    appearance.scheme.titlefont = FontToString(appearance.titleFont);
    file_.BeginBatch();
    WriteScheme(file_, SchemeSection(face), appearance.scheme);
    return file_.EndBatch();
}

bool SettingsStore::SaveFirstScheme(Appearance& appearance) {
    // If any scheme section is present there is nothing to do, and true reports success without a
    // write.
    if (!SchemeNumbers().empty()) {
        return true;
    }
    appearance.scheme.facename = "Default";
    return SaveScheme(0, appearance);
}

std::vector<int> SettingsStore::SchemeNumbers() const {
    std::vector<int> numbers;
    for (const std::string& name : file_.SectionNames()) {
        if (std::optional<int> number = SchemeNumberOf(name)) {
            numbers.push_back(*number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    // Duplicates come from sections such as "face1", "Face1" and "face01", which all map to the
    // same number.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

int SettingsStore::NextSchemeNumber() const {
    std::vector<int> numbers = SchemeNumbers();
    int next = 0;
    // Finds the lowest number not in use. Example: numbers 0, 1, 3 give 2, and no schemes give 0.
    while (std::binary_search(numbers.begin(), numbers.end(), next)) {
        ++next;
    }
    return next;
}

bool SettingsStore::DeleteScheme(int number) {
    std::vector<int> numbers = SchemeNumbers();
    auto found = std::lower_bound(numbers.begin(), numbers.end(), number);
    // A number that is not present counts as already deleted and reports success.
    if (found == numbers.end() || *found != number) {
        return true;
    }
    // Each later scheme takes the number before it, as if loaded and saved again.
    file_.BeginBatch();
    // Each scheme moves to the number of the entry before it in the sorted list, so gaps are kept.
    // Example: with 0, 2, 5, deleting 0 copies face2 to face0 and face5 to face2, then erases
    // face5.
    for (auto later = found + 1; later != numbers.end(); ++later) {
        AppearanceScheme scheme = ReadScheme(file_, SchemeSection(*later));
        scheme.bookfont = Normalised(scheme.bookfont);
        scheme.titlefont = Normalised(scheme.titlefont);
        WriteScheme(file_, SchemeSection(*(later - 1)), scheme);
    }
    // The last section is erased because its content has already moved one place down; when the
    // deleted scheme is the last one, only it is erased.
    file_.EraseSection(SchemeSection(numbers.back()));
    return file_.EndBatch();
}

}  // namespace vellumar
