/*
 * Converts UTF-8 text to the encoding iconv names as `to`, using one iconv call over the whole
 * input. If iconv cannot open that conversion, rejects the input, or fills the buffer, the result
 * is empty.
 */
#include "IconvText.h"

#include <iconv.h>

namespace vellumar::test {

std::string IconvText(std::string_view utf8, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    // Four bytes out per input byte, plus eight, are allowed; the unused tail is cut off after
    // conversion.
    std::string out(utf8.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    std::size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) {
        return {};
    }
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace vellumar::test
