#pragma once

// Runs a piece of a test in a child process whose address space may grow only so far beyond the
// test's own, so that a conversion that would take gigabytes fails in the test (and quickly)
// instead of taking the machine's memory.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <string>

namespace vellumar::testing {

// Sanitizers reserve address space as they go, which a limit on it breaks.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kMemoryCapWorks = false;
#else
inline constexpr bool kMemoryCapWorks = true;
#endif

inline std::size_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) {
            return std::stoull(line.substr(7)) * 1024;
        }
    }
    return 0;
}

/// Runs `body` in a child process allowed `headroom` bytes of address space beyond what the test
/// holds now; true when it returned true. Running out of memory, crashing or returning false are
/// all false. A child still busy after 20 seconds of processor time is stopped (SIGXCPU), so that
/// a conversion that runs away fails the test instead of hanging it.
inline bool RunUnderMemoryCap(std::size_t headroom, const std::function<bool()>& body) {
    const std::size_t cap = AddressSpaceInUse() + headroom;
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit memory{cap, cap};
        const rlimit processor{20, 20};
        if (::setrlimit(RLIMIT_AS, &memory) != 0 || ::setrlimit(RLIMIT_CPU, &processor) != 0) {
            ::_exit(2);
        }
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
            ok = false;
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vellumar::testing
