// Speed of the explorer's file pane: listing a large folder and a large archive, and the
// preview read of a large book.

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "browser/ArchiveBrowser.h"
#include "browser/FileListState.h"
#include "platform/CodePage.h"

namespace vellumar::bench {
namespace {

namespace fs = std::filesystem;

// Entry count for both the folder and the archive.
constexpr int kEntries = 10000;

// One folder per process, named by its id, so parallel runs do not share files; main removes it
// after the benchmarks.
const fs::path& WorkFolder() {
    static const fs::path folder = [] {
        fs::path path =
            fs::temp_directory_path() / ("vellumar-bench-browser-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// 10,000 small books in one folder, named as a shelf of numbered volumes.
QString BigFolder() {
    // The files are written once, on the first call; each holds "text " and its number.
    static const QString folder = [] {
        const fs::path path = WorkFolder() / "shelf";
        fs::create_directories(path);
        for (int i = 0; i < kEntries; ++i) {
            std::ofstream(path / ("volume " + std::to_string(i) + ".txt")) << "text " << i;
        }
        // The trailing slash is kept in the directory handed to the list.
        return QString::fromStdString(path.string() + "/");
    }();
    return folder;
}

// A ZIP archive of 10,000 members spread over 100 folders.
QString BigArchive() {
    // The first half of the members sit at the archive's top level; the rest go into part0 to
    // part99 by i % 100, e.g. i = 5123 becomes "part23/volume 5123.txt".
    static const QString archivePath = [] {
        const fs::path path = WorkFolder() / "big.zip";
        archive* writer = archive_write_new();
        archive_write_set_format_zip(writer);
        archive_write_open_filename(writer, path.c_str());
        for (int i = 0; i < kEntries; ++i) {
            const std::string name = i < kEntries / 2 ? "volume " + std::to_string(i) + ".txt"
                                                      : "part" + std::to_string(i % 100) +
                                                            "/volume " + std::to_string(i) + ".txt";
            const std::string content = "text " + std::to_string(i);
            archive_entry* entry = archive_entry_new();
            archive_entry_copy_pathname(entry, name.c_str());
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
            // Each member's time is one minute after the previous one's.
            archive_entry_set_mtime(entry, 1700000000 + i * 60, 0);
            archive_write_header(writer, entry);
            archive_write_data(writer, content.data(), content.size());
            archive_entry_free(entry);
        }
        archive_write_close(writer);
        archive_write_free(writer);
        return QString::fromStdString(path.string());
    }();
    return archivePath;
}

// A 100 MB book on disk.
QString BigBook() {
    static const QString book = [] {
        const fs::path path = WorkFolder() / "big.txt";
        std::ofstream out(path, std::ios::binary);
        const std::string line(98, 'x');
        // Each line is 98 bytes plus CR LF, so 1048576 lines make exactly 104857600 bytes.
        for (int i = 0; i < 100 * 1024 * 1024 / 100; ++i) {
            out << line << "\r\n";
        }
        return QString::fromStdString(path.string());
    }();
    return book;
}

FileListState& List() {
    static FileListState list((WorkFolder() / "LsFile").string());
    // A static initializer, so the settings are applied only on the first call, whichever
    // benchmark makes it.
    static const bool configured = [] {
        list.SetDateFormat({TDTFormat::dfYMD});
        list.SetZipEnabled(true);
        list.SetMask("*.txt;*.htm;*.html");
        return true;
    }();
    (void)configured;
    return list;
}

// Setting the same folder again does not list, so each round lists explicitly.
void BM_ListFolder10000(benchmark::State& state) {
    FileListState& list = List();
    // Set once before the loop; the rounds then list through UpdateFileList.
    list.SetDirectory(BigFolder());
    for (auto _ : state) {
        list.UpdateFileList();
        benchmark::DoNotOptimize(list.Entries().data());
    }
    state.counters["entries"] = static_cast<double>(list.Entries().size());
}
BENCHMARK(BM_ListFolder10000)->Unit(benchmark::kMillisecond);

// Entering the archive: its directory is read and the top level listed (5,000 members and
// 100 folders).
void BM_ListArchive10000(benchmark::State& state) {
    FileListState& list = List();
    const QString archivePath = BigArchive();
    const QString work = QString::fromStdString(WorkFolder().string());
    for (auto _ : state) {
        list.SetDirectory(work);  // a small folder, so that the archive is entered anew
        list.Archives().Enter(archivePath.toStdString());
        // The archive path with "|" appended lists the archive's top level.
        list.SetDirectory(archivePath + "|");
        benchmark::DoNotOptimize(list.Entries().data());
    }
    state.counters["entries"] = static_cast<double>(list.Entries().size());
}
BENCHMARK(BM_ListArchive10000)->Unit(benchmark::kMillisecond);

void BM_PreviewLoad100MB(benchmark::State& state) {
    FileListState& list = List();
    const QString book = BigBook();
    for (auto _ : state) {
        // The counter below reports how much this load actually read.
        list.LoadFile(book, 4096, false);
        benchmark::DoNotOptimize(list.LoadedText().data());
    }
    state.counters["bytes"] = static_cast<double>(list.LoadedLength());
}
BENCHMARK(BM_PreviewLoad100MB)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellumar::bench

int main(int argc, char** argv) {
    // The last argument 0 keeps a platform already set in the environment; otherwise Qt runs with
    // no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The locale comes from the environment before the running code page is derived from it.
    std::setlocale(LC_ALL, "");
    vellumar::CodePage::SetRunning(vellumar::CodePageFromEnvironment());
    // The application object exists before any benchmark touches Qt classes.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing at exit.
    std::filesystem::remove_all(vellumar::bench::WorkFolder(), ignored);
    return 0;
}
