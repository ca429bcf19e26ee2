/*
 * Writes an EPUB of about 5 MiB from the generated novel and times turning it into text through
 * the converter plugins, once as a preview with a limit of 4096 and once whole. WriteEpub converts
 * each generated GBK line to UTF-8 and splits the text into XHTML chapters at lines beginning
 * "Chapter ". It zips them with a container, a package file listing each chapter in reading order,
 * and three incompressible pictures. The file is written once per process and removed by main
 * after the runs.
 */
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "LargeBook.h"
#include "browser/Converters.h"
#include "platform/CodePage.h"

namespace vellumar::bench {
namespace {

void AddMember(archive* writer, const std::string& name, const std::string& content) {
    archive_entry* entry = archive_entry_new();
    archive_entry_copy_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
    archive_write_header(writer, entry);
    archive_write_data(writer, content.data(), content.size());
    archive_entry_free(entry);
}

// Only < and & are replaced, e.g. "a<b&c" becomes "a&lt;b&amp;c".
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    }
    return out;
}

// An EPUB of about `bytes` bytes: chapters of the generated novel as XHTML documents, one
// chapter each, and a few pictures that do not compress.
std::string WriteEpub(std::size_t bytes) {
    std::string error;
    const tools::BookSample sample = tools::ReadBookSample(VELLUMAR_SAMPLE_BOOK, error);
    const CodePage& gbk = *CodePage::ForNumber(936);
    std::vector<std::string> chapters;
    std::string current;
    tools::GenerateBook(
        sample, static_cast<std::int64_t>(bytes * 5 / 4), [&](std::string_view line) {
            const std::string utf8 = gbk.ToUtf8(line);
            if (utf8.starts_with("Chapter ")) {
                // A new heading closes the chapter being built, if any, and starts the next
                // document.
                if (!current.empty()) {
                    chapters.push_back(current + "</body></html>");
                }
                current =
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><html xmlns=\"http://www.w3.org/"
                    "1999/xhtml\"><head><title>" +
                    utf8 + "</title></head><body><h1>" + utf8 + "</h1>";
            } else if (!utf8.empty()) {
                current += "<p>" + Escaped(utf8) + "</p>\n";
            }
        });
    // The last chapter has no following heading to close it, so it is closed here.
    chapters.push_back(current + "</body></html>");

    const std::string path = "/tmp/vellumar-bench-" + std::to_string(getpid()) + ".epub";
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_filename(writer, path.c_str());
    // The mimetype member is written first, before the container and the package.
    AddMember(writer, "mimetype", "application/epub+zip");
    AddMember(writer, "META-INF/container.xml",
              "<container><rootfiles><rootfile full-path=\"OEBPS/content.opf\"/></rootfiles>"
              "</container>");
    std::string manifest;
    std::string spine;
    // Ids c0, c1 and so on give each chapter the same name in the manifest, the spine and its
    // member path.
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const std::string id = "c" + std::to_string(i);
        manifest += "<item id=\"" + id + "\" href=\"Text/" + id +
                    ".xhtml\" media-type=\"application/xhtml+xml\"/>";
        spine += "<itemref idref=\"" + id + "\"/>";
    }
    AddMember(writer, "OEBPS/content.opf",
              "<package><metadata><title>Bench</title></metadata><manifest>" + manifest +
                  "</manifest><spine>" + spine + "</spine></package>");
    // A linear congruential generator seeded with 7 fills 200000 bytes from its state's upper
    // bits, so the pictures stay about that large in the archive.
    std::string noise(200000, '\0');
    std::uint32_t seed = 7;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    for (int i = 0; i < 3; ++i) {
        AddMember(writer, "OEBPS/Images/p" + std::to_string(i) + ".jpg", noise);
    }
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        AddMember(writer, "OEBPS/Text/c" + std::to_string(i) + ".xhtml", chapters[i]);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return path;
}

const std::string& Epub() {
    static const std::string path = WriteEpub(5 * 1024 * 1024);
    return path;
}

// limit 4096: what selecting the book in the explorer asks for its preview; 0: the whole text.
void BM_EpubToText5MB(benchmark::State& state) {
    // Loaded once, outside the timed loop.
    Converters converters(VELLUMAR_PLUGIN_DIR);
    std::string text;
    const std::string& path = Epub();  // written before the clock starts
    for (auto _ : state) {
        converters.ConvertFile(path, "EPU", state.range(0), text);
    }
    // Sizes are reported in MiB.
    state.counters["epub_MB"] = static_cast<double>(std::filesystem::file_size(Epub())) / 1048576;
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1048576;
    state.SetLabel(state.range(0) == 0 ? "whole book" : "preview");
}
BENCHMARK(BM_EpubToText5MB)->Arg(4096)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vellumar::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(vellumar::bench::Epub().c_str());
    return 0;
}
