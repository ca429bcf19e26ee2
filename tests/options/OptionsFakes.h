/*
 * Test doubles for the options dialog's collaborators. RecordingOptionsHost appends the name of
 * each host call to calls, in order, and answers queries from its public fields.
 * ScriptedStyleDialogs records every starting value it is handed and answers from one queue per
 * kind through Next. A queued nullopt and an empty queue both mean the user cancelled. Tests fill
 * the queues and fields before clicking, then read the recorded lists.
 */
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "options/OptionsHost.h"

namespace vellumar::testing {

/// Records what the options dialog asks of the windows.
class RecordingOptionsHost final : public IOptionsHost {
public:
    void ApplyAppearance() override { calls.push_back("ApplyAppearance"); }
    bool QuerySaveModified() override {
        calls.push_back("QuerySaveModified");
        return saveModifiedAnswer;
    }
    void PrepareTextAgain() override { calls.push_back("PrepareTextAgain"); }
    void ReloadRecentFiles() override { calls.push_back("ReloadRecentFiles"); }
    void FileTypesChanged() override { calls.push_back("FileTypesChanged"); }
    // Returns archiveFolder and, unlike the other overrides here, records no call.
    std::string ArchiveFolder() override { return archiveFolder; }
    void ForgetExtractedFiles() override { calls.push_back("ForgetExtractedFiles"); }

    // QuerySaveModified answers true unless a test changes this.
    bool saveModifiedAnswer = true;
    std::string archiveFolder;
    std::vector<std::string> calls;
};

/// Answers the font and colour choosers from queues; an empty queue cancels.
class ScriptedStyleDialogs final : public IStyleDialogs {
public:
    std::optional<FontRecord> ChooseFont(const FontRecord& start) override {
        fontStarts.push_back(start);
        return Next(fonts);
    }
    std::optional<std::int32_t> ChooseColor(std::int32_t start) override {
        colorStarts.push_back(start);
        return Next(colors);
    }

    std::deque<std::optional<FontRecord>> fonts;
    std::deque<std::optional<std::int32_t>> colors;
    std::vector<FontRecord> fontStarts;
    std::vector<std::int32_t> colorStarts;

private:
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        // The front is copied before pop_front destroys it.
        std::optional<T> value = queue.front();
        queue.pop_front();
        return value;
    }
};

}  // namespace vellumar::testing
