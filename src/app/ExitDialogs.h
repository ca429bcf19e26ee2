#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

class QWidget;

namespace vellumar {

/// The dialogs of a normal run while it ends. Until then it only passes every box on to the
/// dialogs it replaced. From the main window's close to the saving of the state it gathers the
/// writes that were refused and tells them once, in one box with one line per file: a full disk
/// would otherwise bring up a box for every file and every try. When a signal ends the run,
/// nobody may be waiting to answer: every question then gets its dismissing answer without
/// being shown, and what it said goes to the log (standard error).
class ExitDialogs final : public QObject, public IDialogs {
    Q_OBJECT
public:
    /// Takes the place of the dialogs in use, which it shows through, until destroyed.
    ExitDialogs();
    ~ExitDialogs() override;
    ExitDialogs(const ExitDialogs&) = delete;
    ExitDialogs& operator=(const ExitDialogs&) = delete;

    /// The one in place, or nullptr: writers that know why a write failed tell it here.
    static ExitDialogs* Active();

    /// Gathering begins when `mainWindow` is about to close; a close that is cancelled tells
    /// what was gathered at once.
    void Watch(QWidget& mainWindow);
    void BeginGathering();
    bool Gathering() const { return gathering_; }
    /// Logs what was gathered and shows it in one box (none when answering unattended).
    /// Returns false when any write had been refused.
    bool FinishGathering();

    /// From now on no box waits on a person.
    void AnswerUnattended();
    bool Unattended() const { return unattended_; }

    /// `error` is the failure as the file writer describes it ("cannot write FILE: reason").
    void AddFailedWrite(const std::string& file, const std::string& error);
    /// The gathered lines, one per file, in the order the failures came.
    const std::vector<std::string>& Lines() const { return lines_; }

    MsgResult Message(const std::string& caption, const std::string& text, MsgIcon icon,
                      MsgButtons buttons) override;
    std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial, bool secret) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// `file` empty: `reason` is a text of its own.
    void AddLine(const std::string& file, const std::string& reason);

    IDialogs& shown_;
    bool gathering_ = false;
    bool unattended_ = false;
    bool dispatchingClose_ = false;
    std::vector<std::string> files_;
    std::vector<std::string> lines_;
    /// Whether each line gives a reason; a later failure of its file may still add one.
    std::vector<bool> reasons_;
};

}  // namespace vellumar
