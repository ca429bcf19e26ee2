#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ApplicationState.h"
#include "options/OptionsHost.h"

namespace vellumar {

/// What the options dialog's controls show and edit; nothing takes effect before Apply.
struct CfgForm {
    /// Working fonts; their colours are the text and header colour swatches.
    FontRecord textFont = DefaultTextFont();
    FontRecord titleFont = DefaultTextFont();
    std::int32_t lineColor = 0;
    std::int32_t paperColor = 0;
    bool showLines = true;
    bool showPageCnt = true;
    bool showTitle = true;
    std::int32_t marginTop = 0;
    std::int32_t marginBottom = 0;
    std::int32_t marginLeft = 0;
    std::int32_t marginRight = 0;
    std::int32_t lineSpace = 0;

    bool autoHtml = true;
    bool autoSort = true;
    bool trayIcon = true;
    bool fontSmooth = true;
    std::int32_t gbbig5 = 0;

    std::int32_t speedMode = 0;
    std::int32_t speedTime = 1200;

    bool operator==(const CfgForm&) const = default;
};

/// One entry of the scheme list: the section number it is stored under and its name.
struct SchemeEntry {
    int number = 0;
    std::string name;
};

/// The options dialog without its widgets: appearance schemes addressed by their section
/// number, the form of the four tabs, the file associations and clearing the history. The
/// settings in memory change only through Apply (and Save As, Delete, Clear, the association
/// edits, which act at once); every question goes through `Dialogs()`.
class CfgModel {
public:
    CfgModel(ApplicationState& state, IOptionsHost& host);

    /// Fills the scheme list from the settings file (saving the scheme in force as "Default"
    /// when the file has none), selects the scheme in force and shows the settings in memory.
    void Load();

    const std::vector<SchemeEntry>& Schemes() const { return schemes_; }
    /// Position of the shown scheme in Schemes().
    int SelectedIndex() const;
    /// Section number of the scheme shown, and of the scheme in force.
    int ShownScheme() const { return shown_; }
    int ConfirmedScheme() const { return confirmed_; }

    CfgForm& Form() { return form_; }
    const CfgForm& Form() const { return form_; }

    /// Shows the stored values of the scheme at `index` (the appearance part of the form).
    void SelectScheme(int index);
    /// Asks for a name and saves the appearance last applied to the shown scheme as a new scheme
    /// under that name, which becomes the scheme in force. False when nothing was saved.
    bool SaveSchemeAs();
    /// Deletes the shown scheme after asking, renumbering the later ones, then shows and applies
    /// the first scheme. False when refused or cancelled.
    bool DeleteScheme();

    /// Puts the form into effect and stores the shown scheme as applied. A changed text switch
    /// asks `QuerySaveModified` first and prepares the text again; when the reader cancels,
    /// nothing is applied and false returned.
    bool Apply();
    /// Forgets every unapplied edit: the form shows the settings in force again.
    void Cancel();

    /// Erases the recent-files list and empties the archive folder and its register.
    void ClearHistory();

    /// The file-association edits; refusals are told in an error box. True when done.
    bool AddAssociation(const std::string& extension, const std::string& memo);
    bool DeleteAssociation(std::size_t row);
    bool ToggleAssociation(std::size_t row);
    const FileTypeTable& FileTypes() const { return state_.fileTypes; }

private:
    void ReadSchemes();
    void ShowAppearance(const Appearance& appearance);
    void ShowGeneral();
    std::string NameOf(int number) const;
    bool NameTaken(const std::string& name) const;

    ApplicationState& state_;
    IOptionsHost& host_;
    std::vector<SchemeEntry> schemes_;
    /// The shown scheme's values as stored or last applied, without unapplied edits.
    Appearance shownStored_;
    int shown_ = 0;
    int confirmed_ = 0;
    CfgForm form_;
};

}  // namespace vellumar
