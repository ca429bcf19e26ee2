/*
 * Gives each harness process one scratch folder, made on first use by a function-local static
 * whose destructor removes the whole tree at exit. WriteScratch and FreshScratchFolder build their
 * paths under that folder. ProgramFolder reads /proc/self/exe so that PinPlugin can dlopen
 * plug-ins that lie beside the harness. Fail ends a run with a printed finding.
 */
#include "FuzzSupport.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace vellumar::fuzz {
namespace {

std::string MakeScratch() {
    // /dev/shm is tried first; only when it is not a directory does a non-empty TMPDIR, or else
    // /tmp, serve.
    std::string base = "/dev/shm";
    if (!std::filesystem::is_directory(base)) {
        const char* temp = std::getenv("TMPDIR");
        base = temp != nullptr && *temp != '\0' ? temp : "/tmp";
    }
    std::string pattern = base + "/vellumar-fuzz-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so pattern becomes the path of the folder it made.
    if (::mkdtemp(pattern.data()) == nullptr) {
        Fail("cannot make a scratch folder");
    }
    return pattern;
}

struct Scratch {
    std::string path = MakeScratch();
    ~Scratch() {
        std::error_code ignored;
        // Errors are swallowed here because this destructor runs at exit.
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

std::string WriteScratch(const std::string& name, std::string_view bytes) {
    const std::string path = ScratchFolder() + "/" + name;
    // trunc drops the bytes of an earlier input, so a shorter input leaves no old tail in the
    // file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<long>(bytes.size()));
    return path;
}

std::string FreshScratchFolder(const std::string& name) {
    const std::string path = ScratchFolder() + "/" + name;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    std::filesystem::create_directories(path, ignored);
    return path;
}

bool FolderHoldsOnly(const std::string& folder, std::initializer_list<std::string> keep) {
    const std::set<std::string> allowed(keep);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (allowed.count(entry.path().filename().string()) == 0) {
            return false;
        }
    }
    return true;
}

std::string ProgramFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

void PinPlugin(const std::string& fileName) {
    const std::string path = ProgramFolder() + "/" + fileName;
    // RTLD_NODELETE keeps the library mapped even after the program under test closes its own
    // handle.
    if (::dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE) == nullptr) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        Fail("the plug-in cannot be loaded");
    }
}

void Fail(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

}  // namespace vellumar::fuzz
