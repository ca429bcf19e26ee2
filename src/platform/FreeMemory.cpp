/*
 * Estimates how much more memory the process may take by reading up to three limits from procfs
 * and the cgroup v2 tree and keeping the smallest. A limit that is unset or unreadable simply
 * drops out. The paths are parameters of ReadMemoryRoom, so tests can point them at their own
 * folders, while MemoryLeftForProcess supplies the real ones and RLIMIT_AS. Two glibc allocator
 * controls sit beside it and do nothing on other C libraries.
 */
#include "platform/FreeMemory.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

namespace vellumar {
namespace {

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::int64_t> Number(std::string_view text) {
    // Leading spaces and tabs are skipped, and from_chars then stops at the first non-digit, so "
    // 1234 kB" gives 1234, while "max" or a blank text gives nothing.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(first);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    return value;
}

// The value of a "Name:   1234 kB" line of /proc/self/status or /proc/meminfo, in bytes.
std::optional<std::int64_t> KilobyteField(const std::string& text, const std::string& name) {
    std::size_t at = text.find(name + ":");
    // Only a match at the start of a line counts, so the name found inside another line's text is
    // skipped and the search moves on.
    while (at != std::string::npos && at != 0 && text[at - 1] != '\n') {
        at = text.find(name + ":", at + 1);
    }
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> kilobytes =
        Number(std::string_view(text).substr(at + name.size() + 1));
    return kilobytes ? std::optional<std::int64_t>(*kilobytes * 1024) : std::nullopt;
}

// The cgroup v2 folder of this process: the path of the "0::" line of /proc/self/cgroup.
std::optional<std::string> GroupFolder(const std::string& proc, const std::string& cgroups) {
    const std::optional<std::string> lines = ReadText(proc + "/self/cgroup");
    if (!lines) {
        return std::nullopt;
    }
    std::istringstream in(*lines);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("0::")) {
            // With cgroups "/sys/fs/cgroup" and the line "0::/user.slice/app" this gives
            // "/sys/fs/cgroup/user.slice/app".
            return cgroups + line.substr(3);
        }
    }
    return std::nullopt;
}

// memory.max less memory.current; nothing when the group sets no limit ("max").
std::optional<std::int64_t> GroupRoom(const std::string& proc, const std::string& cgroups) {
    const std::optional<std::string> folder = GroupFolder(proc, cgroups);
    if (!folder) {
        return std::nullopt;
    }
    const std::optional<std::string> most = ReadText(*folder + "/memory.max");
    const std::optional<std::string> used = ReadText(*folder + "/memory.current");
    if (!most || !used) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> limit = Number(*most);
    const std::optional<std::int64_t> current = Number(*used);
    if (!limit || !current) {
        return std::nullopt;  // "max": no limit
    }
    // Usage above the limit is clamped to zero rather than giving negative room.
    return std::max<std::int64_t>(0, *limit - *current);
}

}  // namespace

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void ShareOneAllocatorPool() {
#if defined(__GLIBC__)
    ::mallopt(M_ARENA_MAX, 1);
#endif
}

std::int64_t MemoryRoom::Least() const {
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    // Unknown limits are skipped, so when none is known the maximum stays.
    for (const auto& room : {addressSpace, group, available}) {
        if (room) {
            least = std::min(least, *room);
        }
    }
    return least;
}

MemoryRoom ReadMemoryRoom(const std::string& proc, const std::string& cgroups,
                          std::optional<std::int64_t> addressLimit) {
    MemoryRoom room;
    if (addressLimit) {
        const std::optional<std::string> status = ReadText(proc + "/self/status");
        const std::optional<std::int64_t> mapped =
            status ? KilobyteField(*status, "VmSize") : std::nullopt;
        // When VmSize cannot be read, nothing counts as mapped and the whole limit is room.
        room.addressSpace = std::max<std::int64_t>(0, *addressLimit - mapped.value_or(0));
    }
    room.group = GroupRoom(proc, cgroups);
    if (const std::optional<std::string> info = ReadText(proc + "/meminfo")) {
        room.available = KilobyteField(*info, "MemAvailable");
    }
    return room;
}

std::int64_t MemoryLeftForProcess() {
    std::optional<std::int64_t> addressLimit;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // The soft limit is clamped to INT64_MAX before narrowing, since rlim_t is unsigned and
        // may exceed it.
        addressLimit = static_cast<std::int64_t>(
            std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<std::int64_t>::max()));
    }
    return ReadMemoryRoom("/proc", "/sys/fs/cgroup", addressLimit).Least();
}

}  // namespace vellumar
