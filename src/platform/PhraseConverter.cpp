/*
 * Wraps one OpenCC handle, which the converter owns until its destructor closes it. Open turns a
 * configuration name into a converter, or into an error text. ConvertUtf8 hands the library each
 * run of valid UTF-8 between zero bytes and joins the results, putting the zero bytes back.
 * Convert brings text from one code page into UTF-8, converts it, and writes the result in another
 * code page.
 */
#include "platform/PhraseConverter.h"

#include <opencc.h>

#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace vellumar {
namespace {

// The handle opencc_open returns on failure, which is why the check compares against it rather
// than null.
const opencc_t kNoConverter = reinterpret_cast<opencc_t>(-1);

// OpenCC stops at a zero byte and refuses bytes that are not UTF-8; the check keeps both from
// cutting a text short without a word.
bool IsValidUtf8(std::string_view text) {
    const Utf8Check check = CheckUtf8(text);
    // A sequence cut short at the end counts as invalid here, even though CheckUtf8 reports it
    // separately.
    return check.valid && check.cutAtEnd == 0;
}

}  // namespace

const std::vector<PhraseConversion>& PhraseConversions() {
    static const std::vector<PhraseConversion> conversions = {
        {"s2t", "Simplified to Traditional"},
        {"t2s", "Traditional to Simplified"},
        {"s2tw", "Simplified to Traditional (Taiwan)"},
        {"tw2s", "Traditional (Taiwan) to Simplified"},
        {"s2hk", "Simplified to Traditional (Hong Kong)"},
        {"hk2s", "Traditional (Hong Kong) to Simplified"},
    };
    return conversions;
}

std::unique_ptr<PhraseConverter> PhraseConverter::Open(const std::string& config,
                                                       std::string& error) {
    std::string name = config;
    // A bare name such as "s2t" becomes "s2t.json"; anything containing a slash is taken as a
    // path, unchanged.
    if (name.find('/') == std::string::npos && !name.ends_with(".json")) {
        name += ".json";
    }
    opencc_t handle = opencc_open(name.c_str());
    if (handle == kNoConverter) {
        const char* reason = opencc_error();
        error = "cannot open the OpenCC configuration \"" + config + "\"" +
                (reason != nullptr && *reason != '\0' ? std::string(": ") + reason : "");
        return nullptr;
    }
    // Cleared on success so that text left over from an earlier failure does not linger.
    error.clear();
    return std::unique_ptr<PhraseConverter>(new PhraseConverter(handle));
}

PhraseConverter::~PhraseConverter() {
    opencc_close(handle_);
}

PhraseResult PhraseConverter::ConvertUtf8(std::string_view utf8) const {
    if (!IsValidUtf8(utf8)) {
        return {std::nullopt, "the text is not valid UTF-8"};
    }
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    std::size_t begin = 0;
    // Using <= runs the loop once for empty text. For "ab\0", "ab" is converted, then the zero
    // byte is appended, then begin reaches 3 and the search finds no zero, so the loop ends.
    while (begin <= utf8.size()) {
        std::size_t zero = utf8.find('\0', begin);
        const std::size_t end = zero == std::string_view::npos ? utf8.size() : zero;
        if (end > begin) {
            char* converted = opencc_convert_utf8(handle_, utf8.data() + begin, end - begin);
            if (converted == nullptr) {
                return {std::nullopt, "OpenCC could not convert the text"};
            }
            out += converted;
            // The converted text was allocated by the library and must be freed with its own
            // function.
            opencc_convert_utf8_free(converted);
        }
        if (zero == std::string_view::npos) {
            break;
        }
        out += '\0';
        begin = zero + 1;
    }
    return {std::move(out), {}};
}

PhraseResult PhraseConverter::Convert(std::string_view text, const CodePage& from,
                                      const CodePage& to) const {
    PhraseResult result = ConvertUtf8(from.ToUtf8(text));
    if (result.text) {
        // Only converted text is written back into `to`; an error passes through unchanged.
        result.text = to.FromUtf8(*result.text);
    }
    return result;
}

}  // namespace vellumar
