/*
 * Builds in-memory book models from a generated sample book for the benchmarks, and reads this
 * process's peak resident memory from /proc. The sample is read once per process. A BenchBook
 * streams generated lines into its line list, then points its book model at them with fixed widths
 * and threading off. DivideInline or FinishDivision then drive division on the caller's thread.
 */
#include "BenchBook.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "LargeBook.h"

namespace vellumar::bench {
namespace {

// Reads the sample once, on the first call; a read error ends the process with status 1, since no
// benchmark can run without it.
const tools::BookSample& Sample() {
    static const tools::BookSample sample = [] {
        std::string error;
        tools::BookSample read = tools::ReadBookSample(VELLUMAR_SAMPLE_BOOK, error);
        if (!error.empty()) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            std::exit(1);
        }
        return read;
    }();
    return sample;
}

std::array<int, 256> SingleByteWidths() {
    std::array<int, 256> widths;
    widths.fill(8);
    return widths;
}

}  // namespace

BenchBook::BenchBook(std::int64_t bytes, BookKind kind) {
    // Lines go into the list in chunks, as the text preparation hands them over, so the process
    // never holds the book twice.
    constexpr std::size_t kChunkLines = 1000;
    std::vector<std::string> chunk;
    auto take = [this, &chunk](std::string_view line) {
        chunk.emplace_back(line);
        // At 1000 lines the chunk is handed over whole; reassigning it afterwards gives a known
        // empty vector rather than a moved-from one.
        if (chunk.size() == kChunkLines) {
            lines.AppendSilently(std::move(chunk));
            chunk = {};
        }
    };
    if (kind == BookKind::Poetry) {
        tools::GeneratePoetryBook(Sample(), bytes, take);
    } else {
        tools::GenerateBook(Sample(), bytes, take);
    }
    // The last, partial chunk (0 to 999 lines) is handed over here; without this the book's tail
    // would be dropped.
    lines.AppendSilently(std::move(chunk));
    book.SetSourceLines(&lines);
    book.SetWidths(SingleByteWidths(), 16);
    book.SetThreaded(false);
}

void BenchBook::DivideInline() {
    book.SetThreaded(false);
    book.SetGeometry(kColumnWidth, kScreenLines);
    book.StartDivision();
}

void BenchBook::FinishDivision() {
    dispatcher.RunUntil([this] { return !book.Dividing(); }, 60000);
    dispatcher.RunPending();
}

std::int64_t PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            std::int64_t kilobytes = 0;
            status >> kilobytes;
            // VmHWM is given in kB, e.g. "VmHWM: 204800 kB" gives 209715200 bytes; 0 is returned
            // when the file or the field is missing.
            return kilobytes * 1024;
        }
    }
    return 0;
}

void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace vellumar::bench
