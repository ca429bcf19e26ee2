/*
 * Builds large test books from a sample text. The sample is split into blank-line-separated
 * blocks: a block whose first line is ASCII gives English sentences, and any other block is a poem
 * of title, poet line and verses. GenerateBook runs a BookWriter that emits chapters of randomly
 * picked poem, English and title paragraphs through `take` until the byte count is reached.
 * GeneratePoetryBook emits random verses the same way. Both use mt19937 with a fixed seed and
 * count each line as its length plus 2 for CR LF.
 */
#include "LargeBook.h"

#include <fstream>
#include <random>
#include <sstream>

namespace vellumar::tools {
namespace {

constexpr std::string_view kIndent = "\xA1\xA1\xA1\xA1";  // two full-width spaces

bool IsAscii(std::string_view line) {
    for (char c : line) {
        // An empty line has no bytes at or above 0x80 and so counts as ASCII.
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The sample's blocks: runs of non-empty lines between blank lines.
std::vector<std::vector<std::string>> ReadBlocks(std::istream& in) {
    // Starts with one empty block so the first line has somewhere to go. A new block is opened
    // only after a non-empty one, and a trailing empty block is removed at the end, so no returned
    // block is empty and front() is safe.
    std::vector<std::vector<std::string>> blocks(1);
    std::string line;
    while (std::getline(in, line)) {
        // Strips the CR of CR LF lines so blank lines read as empty.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            if (!blocks.back().empty()) {
                blocks.emplace_back();
            }
        } else {
            blocks.back().push_back(line);
        }
    }
    if (blocks.back().empty()) {
        blocks.pop_back();
    }
    return blocks;
}

void AddSentences(std::string_view text, std::vector<std::string>& sentences) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        // For "A b. C d.", ". " is found at 3, so "A b." is taken and begin skips the space to 5.
        // No further ". " is found, so the rest "C d." is taken.
        std::size_t end = text.find(". ", begin);
        end = end == std::string_view::npos ? text.size() : end + 1;
        sentences.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

// A poem block is its title, its poet and its verses.
void AddPoem(const std::vector<std::string>& block, BookSample& sample) {
    sample.titles.push_back(block.front());
    std::string verses;
    for (std::size_t i = 2; i < block.size(); ++i) {
        verses += block[i];
        sample.verses.push_back(block[i]);
    }
    if (!verses.empty()) {
        sample.poems.push_back(verses);
    }
}

class BookWriter {
public:
    // Keeps references to the sample and the callback, so both must outlive the writer.
    BookWriter(const BookSample& sample, std::int64_t bytes,
               const std::function<void(std::string_view)>& take)
        : sample_(sample), bytes_(bytes), take_(take) {}

    void Write() {
        // The total is checked only before each chapter and paragraph, so the book can exceed
        // `bytes` by the last chapter heading and blank line or by the last paragraph and blank
        // line. When `bytes` is 0 or less, nothing is written.
        for (int chapter = 1; written_ < bytes_; ++chapter) {
            Line("Chapter " + std::to_string(chapter));
            Line("");
            const int paragraphs = Between(20, 40);
            for (int i = 0; i < paragraphs && written_ < bytes_; ++i) {
                Paragraph();
                if (Between(0, 1) == 0) {
                    Line("");
                }
            }
        }
    }

private:
    void Paragraph() {
        // Out of 0 to 99, 72 values give a poem paragraph, 20 (72 to 91) give an English one, and
        // 8 give a title line.
        const int dice = Between(0, 99);
        if (dice < 72) {
            std::string text(kIndent);
            for (int poems = Between(1, 4); poems > 0; --poems) {
                text += Pick(sample_.poems);
            }
            Line(text);
        } else if (dice < 92) {
            std::string text;
            for (int sentences = Between(2, 7); sentences > 0; --sentences) {
                text += text.empty() ? "" : " ";
                text += Pick(sample_.sentences);
            }
            Line(text);
        } else {
            Line(Pick(sample_.titles));
        }
    }

    const std::string& Pick(const std::vector<std::string>& from) {
        // Requires a non-empty vector, because Between(0, -1) is not a valid range; GenerateBook
        // checks this before writing.
        return from[static_cast<std::size_t>(Between(0, static_cast<int>(from.size()) - 1))];
    }

    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    void Line(std::string_view line) {
        take_(line);
        // Adds 2 for the CR LF each line has in the book, although `take` gets the line without
        // it.
        written_ += static_cast<std::int64_t>(line.size()) + 2;
    }

    const BookSample& sample_;
    std::int64_t bytes_;
    const std::function<void(std::string_view)>& take_;
    std::int64_t written_ = 0;
    std::mt19937 random_{20240611};
};

void WriteVerses(const std::vector<std::string>& verses, std::int64_t bytes,
                 const std::function<void(std::string_view)>& take) {
    std::mt19937 random{20240611};
    // `verses` must not be empty, which GeneratePoetryBook checks before calling.
    std::uniform_int_distribution<std::size_t> pick(0, verses.size() - 1);
    for (std::int64_t written = 0; written < bytes;) {
        const std::string& verse = verses[pick(random)];
        take(verse);
        written += static_cast<std::int64_t>(verse.size()) + 2;
    }
}

}  // namespace

BookSample ReadBookSample(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return {};
    }
    BookSample sample;
    for (const std::vector<std::string>& block : ReadBlocks(in)) {
        // The first line alone decides whether the whole block is English or a poem.
        if (IsAscii(block.front())) {
            for (const std::string& line : block) {
                AddSentences(line, sample.sentences);
            }
        } else {
            AddPoem(block, sample);
        }
    }
    // Titles need no separate check, since AddPoem adds a title before any poem.
    if (sample.poems.empty() || sample.sentences.empty()) {
        error = path + " holds no poems or no English text";
        return {};
    }
    return sample;
}

void GenerateBook(const BookSample& sample, std::int64_t bytes,
                  const std::function<void(std::string_view line)>& take) {
    // Every vector that Pick draws from must be non-empty; otherwise nothing is produced.
    if (sample.poems.empty() || sample.sentences.empty() || sample.titles.empty()) {
        return;
    }
    BookWriter(sample, bytes, take).Write();
}

void GeneratePoetryBook(const BookSample& sample, std::int64_t bytes,
                        const std::function<void(std::string_view line)>& take) {
    if (sample.verses.empty()) {
        return;
    }
    WriteVerses(sample.verses, bytes, take);
}

}  // namespace vellumar::tools
