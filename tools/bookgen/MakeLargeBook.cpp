// Writes a large GBK book for trying the reader and its benchmarks by hand:
//   make_large_book SIZE_MB OUTPUT [SAMPLE]
// The sample defaults to the poems shipped in data/sample/.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "LargeBook.h"

int main(int argc, char** argv) {
    if (argc < 3 || std::atoll(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s SIZE_MB OUTPUT [SAMPLE]\n", argv[0]);
        return 2;
    }
    const std::string samplePath = argc > 3 ? argv[3] : VELLUMAR_SAMPLE_BOOK;
    std::string error;
    vellumar::tools::BookSample sample = vellumar::tools::ReadBookSample(samplePath, error);
    if (!error.empty()) {
        std::fprintf(stderr, "make_large_book: %s\n", error.c_str());
        return 1;
    }
    const std::string output = argv[2];
    const std::string partial = output + ".part";
    std::ofstream out(partial, std::ios::binary);
    vellumar::tools::GenerateBook(
        sample, std::atoll(argv[1]) * 1024 * 1024, [&out](std::string_view line) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            out.write("\r\n", 2);
        });
    out.close();
    if (!out || std::rename(partial.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "make_large_book: cannot write %s\n", output.c_str());
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}
