#include "app/SettingsStore.h"

#include <algorithm>
#include <string_view>
#include <variant>

#include "platform/CodePage.h"
#include "platform/Dialogs.h"

namespace vellumar {
namespace {

using Field = std::variant<std::string GeneralSettings::*, bool GeneralSettings::*,
                           std::int32_t GeneralSettings::*>;

struct KeyField {
    std::string_view key;
    Field field;
};

/// Section "general" in the order its keys are written; a new file lists them so.
constexpr KeyField kWriteOrder[] = {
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
};

/// The keys read at start, in their order; `gbbig5` is not among them.
constexpr std::string_view kReadOrder[] = {
    "lastdir",    "lastfile",  "mainexit",   "lastpagex",    "filemask",  "filetypeused",
    "mainleft",   "maintop",   "mainheight", "mainwidth",    "bookleft",  "booktop",
    "bookheight", "bookwidth", "mainmax",    "bookwinmax",   "bookmax",   "trayicon",
    "autohtml",   "autosort",  "fontsmooth", "SpeedTime",    "SpeedMode", "toolbar",
    "statusbar",  "toolbar2",  "statusbar2", "previewright", "preview",   "face",
};

const Field& FieldOf(std::string_view key) {
    return std::find_if(std::begin(kWriteOrder), std::end(kWriteOrder),
                        [key](const KeyField& entry) { return entry.key == key; })
        ->field;
}

void ReadField(const IniFile& file, std::string_view key, const Field& field,
               GeneralSettings& general) {
    std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(general.*member)>;
            Value& value = general.*member;
            if constexpr (std::is_same_v<Value, std::string>) {
                value = file.ReadString(SettingsStore::kGeneral, key, value);
            } else if constexpr (std::is_same_v<Value, bool>) {
                value = file.ReadBool(SettingsStore::kGeneral, key, value);
            } else {
                value = file.ReadInteger(SettingsStore::kGeneral, key, value);
            }
        },
        field);
}

void WriteField(IniFile& file, std::string_view key, const Field& field,
                const GeneralSettings& general) {
    std::visit(
        [&](auto member) {
            const auto& value = general.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                file.WriteString(SettingsStore::kGeneral, key, value);
            } else if constexpr (std::is_same_v<Value, bool>) {
                file.WriteBool(SettingsStore::kGeneral, key, value);
            } else {
                file.WriteInteger(SettingsStore::kGeneral, key, value);
            }
        },
        field);
}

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
    AppearanceScheme defaults;
    AppearanceScheme scheme;
    scheme.facename = CutText(file.ReadString(section, "facename", defaults.facename));
    scheme.linecolor = file.ReadInteger(section, "linecolor", defaults.linecolor);
    scheme.papercolor = file.ReadInteger(section, "papercolor", defaults.papercolor);
    scheme.showlines = file.ReadBool(section, "showlines", defaults.showlines);
    scheme.linespace = file.ReadInteger(section, "linespace", defaults.linespace);
    scheme.showpagecnt = file.ReadBool(section, "showpagecnt", defaults.showpagecnt);
    scheme.showtitle = file.ReadBool(section, "showtitle", defaults.showtitle);
    scheme.bookfont = file.ReadString(section, "bookfont", defaults.bookfont);
    scheme.titlefont = file.ReadString(section, "titlefont", defaults.titlefont);
    scheme.margintop = file.ReadInteger(section, "margintop", defaults.margintop);
    scheme.marginleft = file.ReadInteger(section, "marginleft", defaults.marginleft);
    scheme.marginright = file.ReadInteger(section, "marginright", defaults.marginright);
    scheme.marginbottom = file.ReadInteger(section, "marginbottom", defaults.marginbottom);
    return scheme;
}

void WriteScheme(IniFile& file, const std::string& section, const AppearanceScheme& scheme) {
    file.WriteString(section, "facename", scheme.facename);
    file.WriteInteger(section, "linecolor", scheme.linecolor);
    file.WriteInteger(section, "papercolor", scheme.papercolor);
    file.WriteBool(section, "showlines", scheme.showlines);
    file.WriteInteger(section, "linespace", scheme.linespace);
    file.WriteBool(section, "showpagecnt", scheme.showpagecnt);
    file.WriteBool(section, "showtitle", scheme.showtitle);
    file.WriteString(section, "bookfont", scheme.bookfont);
    file.WriteString(section, "titlefont", scheme.titlefont);
    file.WriteInteger(section, "margintop", scheme.margintop);
    file.WriteInteger(section, "marginleft", scheme.marginleft);
    file.WriteInteger(section, "marginright", scheme.marginright);
    file.WriteInteger(section, "marginbottom", scheme.marginbottom);
}

/// A font string as it comes back after loading into a font and saving again.
std::string Normalised(const std::string& fontString) {
    std::optional<FontRecord> font = StringToFont(fontString);
    return font ? FontToString(*font) : fontString;
}

/// The number of a section named "face" (any case) followed by decimal digits.
std::optional<int> SchemeNumberOf(std::string_view section) {
    if (section.size() <= 4) {
        return std::nullopt;
    }
    std::string prefix(section.substr(0, 4));
    for (char& c : prefix) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::string_view digits = section.substr(4);
    bool allDigits =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (prefix != "face" || !allDigits) {
        return std::nullopt;
    }
    return IniFile::TryParseInteger(digits);
}

}  // namespace

SettingsStore::SettingsStore(const std::string& programDir) : file_(programDir + kFileName) {
    // Every refused write is told, the recent-files list and schemes that others write
    // through `File()` included.
    file_.OnRefusedWrite([](const std::string& path) {
        Dialogs().Message("Error", "Unable to write to " + path, MsgIcon::Error, MsgButtons::Ok);
    });
}

std::string SettingsStore::SchemeSection(int number) {
    return "face" + std::to_string(number);
}

void SettingsStore::Load(GeneralSettings& general, Appearance& appearance) const {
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
    for (std::string_view key : kReadOrder) {
        ReadField(file_, key, FieldOf(key), general);
        if (key == "autosort") {
            general.gbbig5 = 0;
        }
    }
    return general;
}

bool SettingsStore::SaveGeneral(const GeneralSettings& general) {
    file_.BeginBatch();
    for (const KeyField& entry : kWriteOrder) {
        WriteField(file_, entry.key, entry.field, general);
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
    appearance.scheme.facename = CutText(appearance.scheme.facename);
    appearance.scheme.bookfont = FontToString(appearance.textFont);
    appearance.scheme.titlefont = FontToString(appearance.titleFont);
    file_.BeginBatch();
    WriteScheme(file_, SchemeSection(face), appearance.scheme);
    return file_.EndBatch();
}

bool SettingsStore::SaveFirstScheme(Appearance& appearance) {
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
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

int SettingsStore::NextSchemeNumber() const {
    std::vector<int> numbers = SchemeNumbers();
    int next = 0;
    while (std::binary_search(numbers.begin(), numbers.end(), next)) {
        ++next;
    }
    return next;
}

bool SettingsStore::DeleteScheme(int number) {
    std::vector<int> numbers = SchemeNumbers();
    auto found = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (found == numbers.end() || *found != number) {
        return true;
    }
    // Each later scheme takes the number before it, as if loaded and saved again.
    file_.BeginBatch();
    for (auto later = found + 1; later != numbers.end(); ++later) {
        AppearanceScheme scheme = ReadScheme(file_, SchemeSection(*later));
        scheme.bookfont = Normalised(scheme.bookfont);
        scheme.titlefont = Normalised(scheme.titlefont);
        WriteScheme(file_, SchemeSection(*(later - 1)), scheme);
    }
    file_.EraseSection(SchemeSection(numbers.back()));
    return file_.EndBatch();
}

}  // namespace vellumar
