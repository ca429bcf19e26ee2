#pragma once

#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/BookEncoding.h"
#include "platform/Canvas.h"

namespace vellumar::cli {

/// The whole of `text` as a number, or nothing when anything but digits is in it.
template <typename T>
std::optional<T> Number(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

/// "FAMILY,PX": a family (which may itself hold commas) and a pixel height of 1 to 500.
std::optional<FontSpec> ParseFont(const std::string& text);

/// Reads the value of `--encoding` into `encoding`; returns an error message for `command`,
/// empty when the name is one of ours.
std::string ParseEncoding(const std::string& command, const std::string& value,
                          std::optional<BookEncoding>& encoding);

/// Applies one option with its value; returns an error message, empty when it is good.
using OptionApplier =
    std::function<std::string(const std::string& option, const std::string& value)>;

/// Walks "FILE --option value ..." for `command`: the one bare argument goes to `path`, every
/// option with its value to `apply`. Returns the first error, empty when all were taken.
std::string ParseFileAndOptions(const std::string& command, const std::vector<std::string>& args,
                                std::string& path, const OptionApplier& apply);

}  // namespace vellumar::cli
