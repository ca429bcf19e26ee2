#include "app/ExitDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace vellumar {
namespace {

ExitDialogs* g_active = nullptr;

constexpr const char* kCaption = "Error";
constexpr const char* kHeading = "Unable to write to these files:";

/// How the data file writer begins its failures, before the file's path and ": reason".
constexpr std::array<std::string_view, 2> kWriteFailurePrefixes = {
    "cannot write ", "cannot create a temporary file for "};
/// The settings' own report, which names the file only.
constexpr std::string_view kUnableToWrite = "Unable to write to ";

struct FailedWrite {
    std::string file;
    std::string reason;
};

/// The file and the reason of a failure as the data file writer or the settings describe it;
/// the file is empty for any other text.
FailedWrite ParseWriteFailure(std::string_view text) {
    for (std::string_view prefix : kWriteFailurePrefixes) {
        const std::size_t colon = text.rfind(": ");
        if (text.substr(0, prefix.size()) == prefix && colon != std::string_view::npos &&
            colon > prefix.size()) {
            return {std::string(text.substr(prefix.size(), colon - prefix.size())),
                    std::string(text.substr(colon + 2))};
        }
    }
    if (text.substr(0, kUnableToWrite.size()) == kUnableToWrite) {
        return {std::string(text.substr(kUnableToWrite.size())), {}};
    }
    return {};
}

/// A file the reader made read-only (or one on a read-only volume) is said so: it is the one
/// failure the reader can mend at once.
std::string Explained(const std::string& reason) {
    std::string lower = reason;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    const bool readOnly = reason == std::strerror(EACCES) || reason == std::strerror(EROFS) ||
                          lower.find("read-only") != std::string::npos;
    if (reason.empty()) {
        return "not written";
    }
    return readOnly ? "read-only, left as it was (" + reason + ")" : reason;
}

MsgResult DismissingAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::YesNo:
            return MsgResult::No;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
            break;
    }
    return MsgResult::Cancel;
}

const char* AnswerName(MsgResult answer) {
    switch (answer) {
        case MsgResult::Ok:
            return "Ok";
        case MsgResult::Yes:
            return "Yes";
        case MsgResult::No:
            return "No";
        case MsgResult::Cancel:
            break;
    }
    return "Cancel";
}

void Log(const std::string& text) {
    std::fprintf(stderr, "vellumar: %s\n", text.c_str());
}

}  // namespace

ExitDialogs::ExitDialogs() : shown_(Dialogs()) {
    g_active = this;
    SetDialogs(this);
}

ExitDialogs::~ExitDialogs() {
    if (gathering_) {
        FinishGathering();
    }
    SetDialogs(&shown_);
    g_active = nullptr;
}

ExitDialogs* ExitDialogs::Active() {
    return g_active;
}

void ExitDialogs::Watch(QWidget& mainWindow) {
    mainWindow.installEventFilter(this);
}

void ExitDialogs::BeginGathering() {
    gathering_ = true;
}

bool ExitDialogs::FinishGathering() {
    gathering_ = false;
    if (lines_.empty()) {
        return true;
    }
    std::string text = kHeading;
    Log(text);
    for (const std::string& line : lines_) {
        text += "\n" + line;
        Log("  " + line);
    }
    lines_.clear();
    files_.clear();
    reasons_.clear();
    if (!unattended_) {
        shown_.Message(kCaption, text, MsgIcon::Error, MsgButtons::Ok);
    }
    return false;
}

void ExitDialogs::AnswerUnattended() {
    unattended_ = true;
}

void ExitDialogs::AddFailedWrite(const std::string& file, const std::string& error) {
    FailedWrite parsed = ParseWriteFailure(error);
    AddLine(file, parsed.file == file ? parsed.reason : error);
}

void ExitDialogs::AddLine(const std::string& file, const std::string& reason) {
    // One line per file, however often it was tried, with the first reason given; texts that
    // name no file once each.
    const std::string line = file.empty() ? reason : file + ": " + Explained(reason);
    const std::string& key = file.empty() ? reason : file;
    auto known = std::find(files_.begin(), files_.end(), key);
    if (known == files_.end()) {
        files_.push_back(key);
        lines_.push_back(line);
        reasons_.push_back(!reason.empty());
        return;
    }
    const auto index = static_cast<std::size_t>(known - files_.begin());
    if (!reasons_[index] && !reason.empty()) {
        lines_[index] = line;
        reasons_[index] = true;
    }
}

MsgResult ExitDialogs::Message(const std::string& caption, const std::string& text, MsgIcon icon,
                               MsgButtons buttons) {
    // A box that only tells something becomes a line of the one report.
    if (gathering_ && buttons == MsgButtons::Ok) {
        FailedWrite parsed = ParseWriteFailure(text);
        AddLine(parsed.file, parsed.file.empty() ? text : parsed.reason);
        return MsgResult::Ok;
    }
    if (unattended_) {
        const MsgResult answer = DismissingAnswer(buttons);
        Log(caption + ": " + text + " [" + AnswerName(answer) + "]");
        return answer;
    }
    return shown_.Message(caption, text, icon, buttons);
}

std::optional<std::string> ExitDialogs::AskText(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& initial, bool secret) {
    if (unattended_) {
        Log(caption + ": " + prompt + " [Cancel]");
        return std::nullopt;
    }
    return shown_.AskText(caption, prompt, initial, secret);
}

bool ExitDialogs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || dispatchingClose_) {
        return false;
    }
    // The close is delivered here, inside the gathering, so that what it writes (the
    // recent-files list, the reading position's marks) is told with the rest, and so that a
    // close the reader cancels tells its failures at once.
    const bool began = !gathering_;
    BeginGathering();
    dispatchingClose_ = true;
    QCoreApplication::sendEvent(watched, event);
    dispatchingClose_ = false;
    if (began && !event->isAccepted()) {
        FinishGathering();
    }
    return true;
}

}  // namespace vellumar
