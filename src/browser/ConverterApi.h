#pragma once

// The calling interface between the program and its document converter plug-ins (vmr*.so).
// A plug-in reads the document only through the callbacks of the stream record and hands back
// 8-bit text in the running code page.

#include <cstddef>
#include <cstdint>

extern "C" {

struct ConverterStream;

/// Length of the open document: low and high 32 bits. 0 on success, 1 for an invalid handle.
using ConverterGetSize = int (*)(ConverterStream* stream, std::uint32_t* low, std::uint32_t* high);
/// Moves the read position to low + high * 2^32 (high may be null) from `origin`: 0 start,
/// 1 current, 2 end.
using ConverterSeekFile = int (*)(ConverterStream* stream, const std::int32_t* low,
                                  const std::int32_t* high, int origin);
/// Reads up to `count` bytes; the number read goes to `*read`.
using ConverterReadBytes = int (*)(ConverterStream* stream, void* buffer, std::uint32_t count,
                                   std::uint32_t* read);

/// The record through which a plug-in reads its document. Every field is pointer-sized; the
/// first holds the record's real size, so fields added at the end can be detected.
struct ConverterStream {
    std::uintptr_t size;      ///< sizeof(ConverterStream) as the program built it
    int* handle;              ///< the variable holding the open document's descriptor
    std::uintptr_t reserved;  ///< 0
    ConverterGetSize getSize;
    ConverterSeekFile seekFile;
    ConverterReadBytes readBytes;
    std::uintptr_t codePage;  ///< running code page number (936, 950, 1252) for the output
    /// Set by the plug-in once it hands out text: the code page that text is in, 65001 when it
    /// is UTF-8 because the document holds characters `codePage` cannot show; 0 = `codePage`.
    std::uintptr_t textCodePage;
    /// The most text, in bytes, the program will read from this conversion (a preview's few
    /// kilobytes); 0 when it reads everything. A plug-in may stop converting beyond it.
    std::uintptr_t wanted;
};

/// 0 when the plug-in is ready to produce text.
using CreateConverterProc = int (*)(ConverterStream* stream);
/// 0 while text is delivered; `*written` receives the number of bytes placed in `buffer`.
using ReadConverterProc = int (*)(ConverterStream* stream, char* buffer, std::uint32_t size,
                                  std::uint32_t* written);
using CloseConverterProc = int (*)(ConverterStream* stream);

}  // extern "C"

namespace vellumar {

/// Offset just past the code page field: a record at least this large carries it.
inline constexpr std::size_t kConverterStreamWithCodePage =
    offsetof(ConverterStream, codePage) + sizeof(std::uintptr_t);
/// Offset just past the text code page field.
inline constexpr std::size_t kConverterStreamWithTextCodePage =
    offsetof(ConverterStream, textCodePage) + sizeof(std::uintptr_t);
/// Offset just past the wanted-text field.
inline constexpr std::size_t kConverterStreamWithWanted =
    offsetof(ConverterStream, wanted) + sizeof(std::uintptr_t);

}  // namespace vellumar
