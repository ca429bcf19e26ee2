#pragma once

#include <cstdint>
#include <string>

namespace vellumar {

/// Where a long file operation shows how far it got, and how the user stops it.
class IFileOpProgress {
public:
    virtual ~IFileOpProgress() = default;
    /// An operation over `totalBytes` bytes begins; `title` says what it does.
    virtual void Begin(const std::string& title, std::int64_t totalBytes) = 0;
    /// `doneBytes` of the total are done and `current` is being worked on; false when the user
    /// asked to stop.
    virtual bool Step(std::int64_t doneBytes, const std::string& current) = 0;
    virtual void End() = 0;
    /// A question about the operation is about to be asked: until Resume, nothing of the
    /// progress may show over it or take its keys and clicks.
    virtual void Suspend() = 0;
    /// The question was answered; the progress goes on.
    virtual void Resume() = 0;
};

}  // namespace vellumar
