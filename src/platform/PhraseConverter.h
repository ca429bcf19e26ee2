#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumar {

class CodePage;

/// One conversion between simplified and traditional Chinese the reader offers.
struct PhraseConversion {
    /// The OpenCC configuration's name.
    const char* config;
    /// What the file-code menu calls it.
    const char* caption;
};

/// Simplified to traditional, traditional to simplified, and the Taiwan and Hong Kong forms.
const std::vector<PhraseConversion>& PhraseConversions();

/// A converted text, or why there is none.
struct PhraseResult {
    std::optional<std::string> text;
    std::string error;
};

/// Conversion between simplified and traditional Chinese by phrases (OpenCC): unlike a table
/// of characters it picks the form a phrase needs, so 头发 becomes 頭髮 and 发展 becomes 發展.
///
/// Converting does not change the converter, so one converter may serve several threads.
class PhraseConverter {
public:
    /// Opens an OpenCC configuration: a name such as "s2t" or "s2t.json" from OpenCC's data
    /// folder, or the path of a configuration file. Nothing, with `error` set, when it cannot.
    static std::unique_ptr<PhraseConverter> Open(const std::string& config, std::string& error);

    ~PhraseConverter();
    PhraseConverter(const PhraseConverter&) = delete;
    PhraseConverter& operator=(const PhraseConverter&) = delete;

    /// Converts UTF-8 text; line breaks, zero bytes and everything but Chinese stay as they are.
    PhraseResult ConvertUtf8(std::string_view utf8) const;
    /// Converts text held in `from` and returns it in `to`; a character `to` lacks becomes "?".
    PhraseResult Convert(std::string_view text, const CodePage& from, const CodePage& to) const;

private:
    explicit PhraseConverter(void* handle) : handle_(handle) {}

    void* handle_;
};

}  // namespace vellumar
