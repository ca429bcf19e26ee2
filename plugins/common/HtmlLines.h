#pragma once

#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <vector>

namespace vellumar::plugin {

/// Lines of UTF-8 text gathered from an HTML tree, white space collapsed as a browser shows it.
class HtmlLines {
public:
    /// Adds text; `preformatted` keeps its line breaks and spaces (inside <pre>).
    void Text(std::string_view utf8, bool preformatted);
    /// Ends the current line; `always` also ends an empty one (a <br> after a <br>).
    void EndLine(bool always);
    /// Every line so far, the current one ended.
    std::vector<std::string> Take();
    /// Every line so far, each followed by CR LF.
    std::string Join();
    /// The lines ended so far, each followed by CR LF; the current line stays to be continued.
    std::string JoinEnded();
    /// Bytes of text gathered and not yet joined, the current line included.
    std::size_t Bytes() const { return endedBytes_ + line_.size(); }
    /// Bytes of the lines ended so far, with their line ends.
    std::size_t EndedBytes() const { return endedBytes_; }

private:
    std::vector<std::string> lines_;
    std::string line_;
    std::size_t endedBytes_ = 0;  // in lines_, with their line ends
    bool pendingSpace_ = false;
};

/// Adds the text of `node` and its following siblings: block elements become lines; scripts,
/// styles and pictures are dropped.
void WalkHtml(const xmlNode* node, HtmlLines& out, bool preformatted = false);

/// Elements that stand on lines of their own.
bool IsBlockElement(std::string_view name);
/// Elements whose content is no text to read (scripts, styles, pictures).
bool IsDroppedElement(std::string_view name);

/// An element's name, or an empty text.
std::string_view ElementName(const xmlNode* node);

}  // namespace vellumar::plugin
