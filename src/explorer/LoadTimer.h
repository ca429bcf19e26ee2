#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace vellumar {

/// Times a book load from its start to the end of the reading book's page division.
class LoadTimer {
public:
    void Start() {
        start_ = std::chrono::steady_clock::now();
        pending_ = true;
    }
    bool Pending() const { return pending_; }
    /// The milliseconds since `Start`, once per start.
    std::optional<std::int64_t> Finish() {
        if (!pending_) {
            return std::nullopt;
        }
        pending_ = false;
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point start_;
    bool pending_ = false;
};

}  // namespace vellumar
