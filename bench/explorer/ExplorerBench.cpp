// The program's own speed goals, measured where the reader feels them:
// - a real `vellumar BOOK` process on a 100 MB GBK book, and on the same book as UTF-16: start
//   to the first screen painted, to the end of the division, and its peak memory holding the
//   divided book;
// - moving through a folder of 1000 books in the explorer, one preview per step;
// - a big book through `vellumar-tool pages`, which loads as the program does
//   (VELLUMAR_BENCH_BIG_MB, 260 by default; the goal is quoted for 2600).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "LargeBook.h"
#include "app/Lifecycle.h"
#include "browser/LsFileListView25.h"
#include "explorer/UnMain.h"
#include "platform/BookEncoding.h"
#include "reader/VMBook.h"

namespace vellumar::bench {
namespace {

namespace fs = std::filesystem;
constexpr double kMegabyte = 1024.0 * 1024.0;

/// A folder of its own for the run, removed at the end.
class Scratch {
public:
    Scratch() {
        path_ = fs::temp_directory_path() / ("vellumar-bench-" + std::to_string(::getpid()));
        fs::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

Scratch& Work() {
    static Scratch scratch;
    return scratch;
}

const tools::BookSample& Sample() {
    static const tools::BookSample sample = [] {
        std::string error;
        tools::BookSample read = tools::ReadBookSample(VELLUMAR_SAMPLE_BOOK, error);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
        }
        return read;
    }();
    return sample;
}

/// Writes a generated GBK book of `megabytes` once and returns its path.
std::string GeneratedBook(std::int64_t megabytes) {
    const fs::path path = Work().Path() / ("book-" + std::to_string(megabytes) + ".txt");
    if (!fs::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        tools::GenerateBook(Sample(), megabytes * 1024 * 1024, [&out](std::string_view line) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            out.write("\r\n", 2);
        });
    }
    return path.string();
}

/// The same generated book as UTF-16LE with its mark, written once; its path.
std::string GeneratedUtf16Book(std::int64_t megabytes) {
    const fs::path path = Work().Path() / ("book-" + std::to_string(megabytes) + "-utf16.txt");
    if (!fs::exists(path)) {
        std::ifstream in(GeneratedBook(megabytes), std::ios::binary);
        const std::string gbk((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        // GB18030 reads every GBK file as GBK does, and into UTF-8.
        const std::string wide =
            EncodeBook(DecodeBook(gbk, BookEncoding::Gb18030), BookEncoding::Utf16Le);
        std::ofstream(path, std::ios::binary)
            .write(wide.data(), static_cast<std::streamsize>(wide.size()));
    }
    return path.string();
}

/// The trace lines a traced process wrote so far, keyed by their first word.
std::map<std::string, std::vector<std::string>> ReadTrace(const std::string& file) {
    std::map<std::string, std::vector<std::string>> lines;
    std::ifstream in(file);
    std::string word;
    std::string rest;
    while (in >> word && std::getline(in, rest)) {
        lines[word].push_back(rest);
    }
    return lines;
}

std::int64_t PeakOfProcessBytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoll(line.substr(6)) * 1024;
        }
    }
    return 0;
}

pid_t Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The figures are the bench's output; the child's own lines would bury them.
        std::freopen("/dev/null", "w", stdout);
        for (const auto& [name, value] : env) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// `vellumar BOOK` from the fork to the first screen of the reading book, then to the end of the
// division; the peak memory is read while the divided book is held.
void ProgramStart(benchmark::State& state, const std::string& book) {
    const double bookBytes = static_cast<double>(fs::file_size(book));
    const std::string home = (Work().Path() / "home").string();
    const std::string trace = (Work().Path() / "trace.txt").string();
    double firstScreen = 0;
    double divided = 0;
    double peak = 0;
    for (auto _ : state) {
        fs::remove_all(home);
        fs::create_directories(home);
        fs::remove(trace);
        const std::int64_t start = QDateTime::currentMSecsSinceEpoch();
        const pid_t pid = Spawn(
            {VELLUMAR_PROGRAM, book},
            {{"VELLUMAR_HOME", home}, {"VELLUMAR_TRACE", trace}, {"QT_QPA_PLATFORM", "offscreen"}});
        // The division of the whole book ends with more than one screen; the first chunks'
        // divisions end too, with one.
        const auto wholeBookDivided = [](const std::vector<std::string>& ends) {
            for (const std::string& end : ends) {
                if (std::stoll(end.substr(end.rfind(' ') + 1)) > 1) {
                    return std::stoll(end);
                }
            }
            return 0LL;
        };
        std::map<std::string, std::vector<std::string>> lines;
        long long dividedAt = 0;
        for (int round = 0; round < 120000 && dividedAt == 0; ++round) {
            QThread::usleep(500);
            lines = ReadTrace(trace);
            dividedAt = wholeBookDivided(lines["divided"]);
        }
        for (const std::string& paint : lines["paint"]) {
            if (paint.find("VMBook2") != std::string::npos) {
                firstScreen =
                    static_cast<double>(std::stoll(paint.substr(paint.rfind(' ') + 1)) - start);
            }
        }
        divided = static_cast<double>(dividedAt - start);
        peak = static_cast<double>(PeakOfProcessBytes(pid));
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    state.counters["first_screen_ms"] = firstScreen;
    state.counters["divided_ms"] = divided;
    state.counters["peak_MB"] = peak / kMegabyte;
    state.counters["peak_per_book_byte"] = peak / bookBytes;
}

void BM_ProgramStartOnA100MBBook(benchmark::State& state) {
    ProgramStart(state, GeneratedBook(state.range(0)));
}
BENCHMARK(BM_ProgramStartOnA100MBBook)
    ->Arg(100)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same book stored as UTF-16: detected, decoded into UTF-8 and prepared as it is read.
void BM_ProgramStartOnA100MBUtf16Book(benchmark::State& state) {
    ProgramStart(state, GeneratedUtf16Book(state.range(0)));
}
BENCHMARK(BM_ProgramStartOnA100MBUtf16Book)
    ->Arg(100)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One step down the list of a folder of 1000 books: the selection moves, the preview reads its
// 4 KB, prepares and divides them, and the preview is drawn.
void BM_PreviewWhileMovingThroughAFolder(benchmark::State& state) {
    const fs::path folder = Work().Path() / "shelf";
    if (!fs::exists(folder)) {
        fs::create_directories(folder);
        const std::string text = [] {
            std::string page;
            for (const std::string& poem : Sample().poems) {
                page += poem + "\r\n";
                if (page.size() > 16000) {
                    break;
                }
            }
            return page;
        }();
        for (int i = 0; i < 1000; ++i) {
            std::ofstream(folder / ("book" + std::to_string(1000 + i) + ".txt"), std::ios::binary)
                << text;
        }
    }
    const std::string home = (Work().Path() / "preview-home").string();
    fs::create_directories(home);
    ApplicationState app;
    LoadApplicationState(app, home + "/", "", "/");
    app.general.lastdir = folder.string();
    TFmMain explorer(app);
    explorer.resize(1000, 700);
    explorer.CompleteStartup();
    explorer.show();
    TLsFileListView25& list = explorer.FileList();
    const int rows = list.model()->rowCount();
    int row = 1;
    for (auto _ : state) {
        list.selectionModel()->setCurrentIndex(
            list.model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        explorer.Preview().RenderIfDirty();
        row = row + 1 < rows ? row + 1 : 1;
    }
    state.counters["files"] = rows - 1;
}
BENCHMARK(BM_PreviewWhileMovingThroughAFolder)->Unit(benchmark::kMillisecond);

// A big book divided whole by the tool, through the program's loading path, twice. The first run
// takes its memory fresh from the system, which on a virtual machine whose host takes back what
// its guest frees costs seconds for gigabytes; the second finds it at hand.
void BM_ToolPagesOnABigBook(benchmark::State& state) {
    const char* size = std::getenv("VELLUMAR_BENCH_BIG_MB");
    const std::int64_t megabytes = size != nullptr ? std::atoll(size) : 260;
    const std::string book = GeneratedBook(megabytes);
    const double bookBytes = static_cast<double>(fs::file_size(book));
    double peak = 0;
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = Spawn({VELLUMAR_TOOL, "pages", book, "--width", "600", "--lines", "40",
                                 "--char-width", "8", "--wide-width", "16"},
                                {});
        int status = 0;
        struct rusage usage {};
        ::wait4(pid, &status, 0, &usage);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peak = std::max(peak, static_cast<double>(usage.ru_maxrss) * 1024.0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("vellumar-tool pages failed");
        }
    }
    state.counters["book_MB"] = bookBytes / kMegabyte;
    state.counters["first_run_s"] = seconds.front();
    state.counters["second_run_s"] = seconds.back();
    state.counters["MB_per_s_second_run"] = bookBytes / kMegabyte / seconds.back();
    state.counters["peak_per_book_byte"] = peak / bookBytes;
}
BENCHMARK(BM_ToolPagesOnABigBook)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vellumar::bench
