/*
 * Stands in for the reading window so the explorer can be tested without the real one. It
 * implements IReadingWindow over a real TVMBook and StatusPanels, both children of this widget. It
 * records what the explorer asks for in public fields that a test reads back. ShowForReading also
 * sets the shared state's readingActive, so the explorer sees a reading as begun.
 */
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "app/ApplicationState.h"
#include "reader/VMBook.h"
#include "windows/StatusPanels.h"
#include "windows/WindowLinks.h"

namespace vellumar::testing {

/// A reading window reduced to what the explorer asks of it, recording the calls.
class FakeReadingWindow final : public QWidget, public IReadingWindow {
public:
    // book_ and status_ are Qt children of this widget, so they are deleted with it; the raw
    // pointers own nothing of their own.
    explicit FakeReadingWindow(ApplicationState& state)
        : state_(state), book_(new TVMBook(this)), status_(new StatusPanels(this)) {
        book_->setObjectName(QStringLiteral("VMBook2"));
        ApplyVMBook2Design(*book_);
        // The fixed 800 by 560 area gives the book view a real size from the start, before the
        // window is ever shown.
        book_->setGeometry(0, 0, 800, 560);
    }

    QWidget* Widget() override { return this; }
    TVMBook& Book() override { return *book_; }
    StatusPanels& Status() override { return *status_; }
    // Counts each question and answers with allowClose, so a test can make a close refuse and
    // check how often it was asked.
    bool QuerySaveModified() override {
        ++queries;
        return allowClose;
    }
    void AddRecentFile(const std::string& path) override { recent.push_back(path); }
    // Writes only the number of recent paths, as mru/filecnt, not the paths themselves; the
    // store's write result is returned.
    bool SaveRecentFiles(SettingsStore& settings) override {
        return settings.File().WriteInteger("mru", "filecnt", static_cast<int>(recent.size()));
    }
    void ShowForReading() override {
        show();
        state_.readingActive = true;
    }
    void HideWindow() override { hide(); }
    void SetCaption(const std::string& text) override { caption = text; }
    void BeginLoadGauge() override { status_->SetGauge(true); }
    void StoreWindowState(GeneralSettings&) override { ++storedState; }
    void RefreshOwnCommandStates() override {}

    bool allowClose = true;
    int queries = 0;
    int storedState = 0;
    std::vector<std::string> recent;
    std::string caption;

private:
    ApplicationState& state_;
    TVMBook* book_;
    StatusPanels* status_;
};

}  // namespace vellumar::testing
