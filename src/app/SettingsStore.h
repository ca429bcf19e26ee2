#pragma once

#include <string>
#include <vector>

#include "app/AppearanceScheme.h"
#include "app/GeneralSettings.h"
#include "platform/IniFile.h"

namespace vellumar {

/// The settings file "Vellumar.dat": section "general", the appearance schemes "face0",
/// "face1", ... and whatever other parts keep there (the recent-files list).
///
/// A write the file system refuses is reported at once with "Unable to write to <file>",
/// whichever part made it; while the program ends it goes into the one report of failed writes.
class SettingsStore {
public:
    static constexpr const char* kFileName = "Vellumar.dat";
    static constexpr const char* kGeneral = "general";

    /// Opens `programDir` + "Vellumar.dat"; a missing file reads as all defaults.
    explicit SettingsStore(const std::string& programDir);
    // The refused-write report refers to the store's own file.
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The file itself, for the sections other parts keep there.
    IniFile& File() { return file_; }
    const IniFile& File() const { return file_; }

    /// Reads section "general" in its read order, then the scheme numbered `face`.
    void Load(GeneralSettings& general, Appearance& appearance) const;
    /// Writes section "general" in its write order, then the current scheme.
    bool Save(const GeneralSettings& general, Appearance& appearance);

    GeneralSettings LoadGeneral() const;
    bool SaveGeneral(const GeneralSettings& general);

    /// Replaces the current scheme by the one stored as number `face` (defaults for what is
    /// missing) and sets the two fonts from its font strings; a font string that cannot be
    /// applied leaves its font as it was.
    void LoadScheme(int face, Appearance& appearance) const;
    /// Forms the font strings from the two fonts, then writes all keys of the scheme.
    bool SaveScheme(int face, Appearance& appearance);

    /// When the file holds no scheme section yet, saves the current scheme as number 0 under
    /// the name "Default".
    bool SaveFirstScheme(Appearance& appearance);

    /// The numbers of the scheme sections present, ascending.
    std::vector<int> SchemeNumbers() const;
    /// The number a new scheme is saved under.
    int NextSchemeNumber() const;
    /// Removes scheme `number`, moving every later scheme one number down.
    bool DeleteScheme(int number);

    /// The section name of scheme `number`.
    static std::string SchemeSection(int number);

private:
    IniFile file_;
};

}  // namespace vellumar
