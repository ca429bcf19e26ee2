/*
 * Pins the process environment for tests. Variables set with overwrite flag 0 keep any value the
 * test run already supplies, and the running code page is then read from that environment.
 */
#include "TestEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/CodePage.h"

namespace vellumar::testing {

void PrepareTestEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LANG", "C.UTF-8", 1);
    setenv("VELLUMAR_CODEPAGE", "936", 0);
    std::string runtime = "/tmp/vellumar-test-runtime-" + std::to_string(getuid());
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
    std::setlocale(LC_ALL, "C.UTF-8");
    CodePage::SetRunning(CodePageFromEnvironment());
}

}  // namespace vellumar::testing
