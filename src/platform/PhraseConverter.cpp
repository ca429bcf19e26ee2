#include "platform/PhraseConverter.h"

#include <opencc.h>

#include "platform/CodePage.h"

namespace vellumar {
namespace {

const opencc_t kNoConverter = reinterpret_cast<opencc_t>(-1);

// OpenCC stops at a zero byte and refuses bytes that are not UTF-8; the check keeps both from
// cutting a text short without a word.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        const auto second = static_cast<unsigned char>(text[i + 1 < text.size() ? i + 1 : i]);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
            return false;
        }
        i += length;
    }
    return true;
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
    while (begin <= utf8.size()) {
        std::size_t zero = utf8.find('\0', begin);
        const std::size_t end = zero == std::string_view::npos ? utf8.size() : zero;
        if (end > begin) {
            char* converted = opencc_convert_utf8(handle_, utf8.data() + begin, end - begin);
            if (converted == nullptr) {
                return {std::nullopt, "OpenCC could not convert the text"};
            }
            out += converted;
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
        result.text = to.FromUtf8(*result.text);
    }
    return result;
}

}  // namespace vellumar
