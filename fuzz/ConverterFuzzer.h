#pragma once

// One converter plug-in as the file loader calls it: the whole document converted, the way a
// book is opened, and the first step only, the way a preview reads it.
#include <string>

#include "FuzzSupport.h"
#include "browser/Converters.h"

namespace vellumar::fuzz {

inline int ConvertOnce(const char* plugin, const char* typeCode, const char* fileName,
                       const std::uint8_t* data, std::size_t size) {
    static const bool pinned = (PinPlugin(plugin), true);
    static Converters converters(ProgramFolder());
    (void)pinned;
    const std::string path = WriteScratch(fileName, Bytes(data, size));
    std::string text;
    const std::int64_t whole = converters.ConvertFile(path, typeCode, 0, text);
    Check(whole < 0 || static_cast<std::size_t>(whole) <= text.size(),
          "the converted length exceeds the text");
    converters.ConvertFile(path, typeCode, 100, text);
    return 0;
}

}  // namespace vellumar::fuzz
