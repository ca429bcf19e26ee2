/*
 * Runs the options dialog's logic on the shared ApplicationState. It keeps the scheme list read
 * from the settings file, a form of the dialog's values, and two scheme numbers: the one shown and
 * the one in force. Load fills all of these and must come first. SelectScheme changes only the
 * shown scheme and the appearance part of the form; Apply copies the form into the state, stores
 * the scheme and makes it the one in force; Cancel shows the state again. Saving or deleting
 * schemes, clearing history and association edits act on the state at once.
 */
#include "options/CfgModel.h"

#include <algorithm>

#include "options/ClearFolder.h"
#include "platform/Dialogs.h"

namespace vellumar {
namespace {

// Only A to Z are folded, so names that differ in non-ASCII case count as different.
std::string AsciiLower(std::string text) {
    for (char& c : text) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

void Refuse(const std::string& text) {
    Dialogs().Message("Error", text, MsgIcon::Error, MsgButtons::Ok);
}

bool Blank(const std::string& text) {
    // An empty name counts as blank too, since all_of over no characters is true.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

CfgModel::CfgModel(ApplicationState& state, IOptionsHost& host) : state_(state), host_(host) {}

void CfgModel::ReadSchemes() {
    schemes_.clear();
    const IniFile& file = state_.settings->File();
    for (int number : state_.settings->SchemeNumbers()) {
        schemes_.push_back(
            {number, file.ReadString(SettingsStore::SchemeSection(number), "facename",
                                     "Default" + std::to_string(number))});
    }
}

void CfgModel::Load() {
    // With no scheme stored yet, the appearance in memory becomes scheme 0 and the one in force.
    if (state_.settings->SchemeNumbers().empty()) {
        state_.general.face = 0;
        state_.settings->SaveFirstScheme(state_.appearance);
    }
    ReadSchemes();
    const bool known = std::any_of(schemes_.begin(), schemes_.end(), [this](const SchemeEntry& e) {
        return e.number == state_.general.face;
    });
    // A face number that is no longer in the file falls back to the first listed scheme.
    if (!known && !schemes_.empty()) {
        state_.general.face = schemes_.front().number;
    }
    state_.settings->LoadScheme(state_.general.face, state_.appearance);
    // Shown and in-force start equal, so SelectScheme reuses the in-memory copy for this scheme.
    shown_ = confirmed_ = state_.general.face;
    shownStored_ = state_.appearance;
    ShowAppearance(shownStored_);
    ShowGeneral();
}

int CfgModel::SelectedIndex() const {
    for (std::size_t i = 0; i < schemes_.size(); ++i) {
        if (schemes_[i].number == shown_) {
            return static_cast<int>(i);
        }
    }
    // Returns -1 when the shown number is not in the list.
    return -1;
}

std::string CfgModel::NameOf(int number) const {
    for (const SchemeEntry& entry : schemes_) {
        if (entry.number == number) {
            return entry.name;
        }
    }
    // An unknown number reads as "Default", which DeleteScheme then refuses to delete.
    return "Default";
}

bool CfgModel::NameTaken(const std::string& name) const {
    const std::string lower = AsciiLower(name);
    return std::any_of(schemes_.begin(), schemes_.end(),
                       [&lower](const SchemeEntry& e) { return AsciiLower(e.name) == lower; });
}

void CfgModel::ShowAppearance(const Appearance& appearance) {
    const AppearanceScheme& scheme = appearance.scheme;
    form_.textFont = appearance.textFont;
    form_.titleFont = appearance.titleFont;
    form_.lineColor = scheme.linecolor;
    form_.paperColor = scheme.papercolor;
    form_.showLines = scheme.showlines;
    form_.showPageCnt = scheme.showpagecnt;
    form_.showTitle = scheme.showtitle;
    form_.marginTop = scheme.margintop;
    form_.marginBottom = scheme.marginbottom;
    form_.marginLeft = scheme.marginleft;
    form_.marginRight = scheme.marginright;
    form_.lineSpace = scheme.linespace;
}

void CfgModel::ShowGeneral() {
    const GeneralSettings& general = state_.general;
    form_.trayIcon = general.trayicon;
    form_.autoHtml = general.autohtml;
    form_.autoSort = general.autosort;
    form_.fontSmooth = general.fontsmooth;
    form_.gbbig5 = general.gbbig5;
    form_.speedMode = general.SpeedMode;
    form_.speedTime = general.SpeedTime;
}

void CfgModel::SelectScheme(int index) {
    if (index < 0 || index >= static_cast<int>(schemes_.size())) {
        return;
    }
    shown_ = schemes_[static_cast<std::size_t>(index)].number;
    if (shown_ == confirmed_) {
        // The scheme in force, with what was applied to it during this run.
        shownStored_ = state_.appearance;
    } else {
        // A fresh Appearance, so nothing of the previously shown scheme is carried into the load.
        shownStored_ = Appearance{};
        state_.settings->LoadScheme(shown_, shownStored_);
    }
    ShowAppearance(shownStored_);
}

bool CfgModel::SaveSchemeAs() {
    std::string proposal = "New Config Scheme";
    while (true) {
        std::optional<std::string> name =
            Dialogs().AskText("Save Config Scheme", "Config scheme save as", proposal, false);
        if (!name) {
            return false;
        }
        // The next prompt starts from the rejected text, so the reader can correct it.
        proposal = *name;
        if (Blank(*name)) {
            Refuse("Please input a scheme name!");
            continue;
        }
        if (NameTaken(*name)) {
            Refuse("Config schema name already exist!");
            continue;
        }
        const int number = state_.settings->NextSchemeNumber();
        // The stored or last-applied values are saved; unapplied form edits are not part of the
        // new scheme.
        Appearance saved = shownStored_;
        saved.scheme.facename = *name;
        state_.settings->SaveScheme(number, saved);
        state_.appearance = saved;
        state_.general.face = number;
        shown_ = confirmed_ = number;
        shownStored_ = saved;
        // Re-reading puts the new scheme into the list under its name.
        ReadSchemes();
        return true;
    }
}

bool CfgModel::DeleteScheme() {
    // Compares the exact name, so a scheme named "default" in other case can be deleted.
    if (NameOf(shown_) == "Default") {
        Refuse("Default scheme cannot be deleted!");
        return false;
    }
    if (schemes_.size() <= 1) {
        Refuse("Last scheme cannot be deleted!");
        return false;
    }
    if (Dialogs().Message("Confirm", "Really want to delete current scheme?", MsgIcon::Warning,
                          MsgButtons::OkCancel) != MsgResult::Ok) {
        return false;
    }
    state_.settings->DeleteScheme(shown_);
    ReadSchemes();
    // At least one scheme remains, since the list held two or more before the deletion.
    const int first = schemes_.front().number;
    state_.general.face = first;
    shown_ = confirmed_ = first;
    state_.settings->LoadScheme(first, state_.appearance);
    shownStored_ = state_.appearance;
    ShowAppearance(shownStored_);
    // Apply also puts the form's general values into effect. It can still stop if a text switch
    // changed and the reader cancels.
    Apply();
    return true;
}

bool CfgModel::Apply() {
    GeneralSettings& general = state_.general;
    // Only these three switches change how the text is prepared; the other values apply without
    // touching the text.
    const bool textSwitches = form_.autoHtml != general.autohtml ||
                              form_.autoSort != general.autosort || form_.gbbig5 != general.gbbig5;
    // Preparing the text again replaces an edited text: the reader decides first.
    if (textSwitches && !host_.QuerySaveModified()) {
        return false;
    }
    Appearance& appearance = state_.appearance;
    appearance.textFont = form_.textFont;
    appearance.titleFont = form_.titleFont;
    general.SpeedMode = form_.speedMode;
    general.SpeedTime = form_.speedTime;
    general.fontsmooth = form_.fontSmooth;

    AppearanceScheme& scheme = appearance.scheme;
    // The name comes from the scheme list, since the form holds no name field.
    scheme.facename = NameOf(shown_);
    scheme.linecolor = form_.lineColor;
    scheme.papercolor = form_.paperColor;
    scheme.showlines = form_.showLines;
    scheme.showtitle = form_.showTitle;
    scheme.showpagecnt = form_.showPageCnt;
    scheme.linespace = form_.lineSpace;
    scheme.margintop = form_.marginTop;
    scheme.marginleft = form_.marginLeft;
    scheme.marginright = form_.marginRight;
    scheme.marginbottom = form_.marginBottom;
    general.face = shown_;

    if (textSwitches) {
        general.autohtml = form_.autoHtml;
        general.autosort = form_.autoSort;
        general.gbbig5 = form_.gbbig5;
        host_.PrepareTextAgain();
    }
    host_.ApplyAppearance();
    general.trayicon = form_.trayIcon;
    confirmed_ = shown_;
    // The scheme is stored as applied: choosing another scheme afterwards must not lose it.
    state_.settings->SaveScheme(shown_, appearance);
    shownStored_ = appearance;
    return true;
}

void CfgModel::Cancel() {
    shown_ = confirmed_;
    // Uses the in-memory appearance, not the file, so values applied during this run come back.
    shownStored_ = state_.appearance;
    ShowAppearance(shownStored_);
    ShowGeneral();
}

void CfgModel::ClearHistory() {
    state_.settings->File().EraseSection("mru");
    host_.ReloadRecentFiles();
    // The recent list is erased before this and regardless of how the clearing ends.
    const std::string failure = ClearPrivateFolder(host_.ArchiveFolder());
    // Some copies may be gone even when the clearing stopped half-way.
    host_.ForgetExtractedFiles();
    if (!failure.empty()) {
        Refuse(failure);
    }
}

bool CfgModel::AddAssociation(const std::string& extension, const std::string& memo) {
    switch (state_.fileTypes.Add(extension, memo)) {
        case FileTypeEdit::Done:
            host_.FileTypesChanged();
            return true;
        case FileTypeEdit::EmptyExtension:
            Refuse("Please input file extension!");
            return false;
        case FileTypeEdit::DuplicateExtension:
            Refuse("File extension already exist!");
            return false;
        case FileTypeEdit::Separator:
            Refuse("File extension cannot contain \";\" or \"|\"!");
            return false;
        // These results end without a message and return false.
        case FileTypeEdit::BuiltInRow:
        case FileTypeEdit::NoSuchRow:
            break;
    }
    return false;
}

bool CfgModel::DeleteAssociation(std::size_t row) {
    const FileTypeEdit result = state_.fileTypes.Delete(row);
    // Only a built-in row gets a message; other failures, such as a missing row, stay silent.
    if (result == FileTypeEdit::BuiltInRow) {
        Refuse("Current type cannot be deleted!");
    }
    if (result != FileTypeEdit::Done) {
        return false;
    }
    host_.FileTypesChanged();
    return true;
}

bool CfgModel::ToggleAssociation(std::size_t row) {
    // Any refusal from Toggle is silent.
    if (state_.fileTypes.Toggle(row) != FileTypeEdit::Done) {
        return false;
    }
    host_.FileTypesChanged();
    return true;
}

}  // namespace vellumar
