#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/PhraseConverter.h"

namespace vellumar {

class CodePage;
class IUiDispatcher;

/// Converts a whole book by phrases on a worker thread, since OpenCC takes seconds over a long
/// novel, and hands the result to the UI thread. One conversion at a time: a new one, `Cancel`
/// or the destructor ends the one before, whose result is then never delivered.
class PhraseJob {
public:
    using Done = std::function<void(PhraseResult result)>;

    explicit PhraseJob(IUiDispatcher& ui);
    ~PhraseJob();
    PhraseJob(const PhraseJob&) = delete;
    PhraseJob& operator=(const PhraseJob&) = delete;

    /// Converts `text` (in `from`) with the OpenCC configuration `config` into `to`; `done` runs
    /// on the UI thread with the converted text or the reason there is none.
    void Start(const std::string& config, std::shared_ptr<const std::string> text,
               const CodePage& from, const CodePage& to, Done done);
    void Cancel();
    /// A conversion is under way (its result not yet delivered).
    bool Running() const { return running_.load(); }

private:
    struct Shared;
    const PhraseConverter* ConverterFor(const std::string& config, std::string& error);

    IUiDispatcher& ui_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    // Opening a configuration loads its dictionaries; each is opened once per job.
    std::mutex convertersMutex_;
    std::map<std::string, std::unique_ptr<PhraseConverter>> converters_;
};

}  // namespace vellumar
