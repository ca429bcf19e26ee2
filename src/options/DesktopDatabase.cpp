/*
 * Starts update-desktop-database -q on one folder with posix_spawnp, which searches PATH for it.
 * Both output streams go to /dev/null. The function waits for the child and turns its outcome into
 * text that is empty on success.
 */
#include "options/DesktopDatabase.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace vellumar {

std::string RunUpdateDesktopDatabase(const std::string& applicationsFolder) {
    constexpr const char* kProgram = "update-desktop-database";
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    // Its warnings about other programs' entries are not ours to show.
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = kProgram;
    std::string quiet = "-q";
    std::string folder = applicationsFolder;
    // argv needs mutable, null-terminated strings, so the three values are local copies and the
    // list ends with nullptr.
    std::vector<char*> arguments = {program.data(), quiet.data(), folder.data(), nullptr};
    pid_t child = -1;
    const int spawned =
        ::posix_spawnp(&child, kProgram, &actions, nullptr, arguments.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error instead of setting errno; ENOENT means the program was not
    // found on PATH.
    if (spawned == ENOENT) {
        return {};  // not installed: the desktop finds the entries on its next scan
    }
    if (spawned != 0) {
        return std::string(kProgram) + ": " + std::strerror(spawned);
    }
    int status = 0;
    // A wait interrupted by a signal is retried; any other failure is reported.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::string(kProgram) + ": " + std::strerror(errno);
        }
    }
    // A child killed by a signal or exiting with a non-zero code counts as a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::string(kProgram) + " could not refresh " + applicationsFolder;
    }
    return {};
}

}  // namespace vellumar
