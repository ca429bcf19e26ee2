#pragma once

#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <vector>

namespace vellumar::plugin {

/// Lines of UTF-8 text gathered from an HTML tree, white space collapsed as a browser shows it.
/// Paragraphs and headings stand apart, one blank line between them and what is around them:
/// a wrapped paragraph's lines are joined again when the book is read, and would otherwise run
/// into the next paragraph or take a heading off its line of its own.
class HtmlLines {
public:
    /// Adds text; `preformatted` keeps its line breaks and spaces (inside <pre>).
    void Text(std::string_view utf8, bool preformatted);
    /// Ends the current line; `always` also ends an empty one (a <br> after a <br>).
    void EndLine(bool always);
    /// Ends the current line and puts one blank line before the next text, unless it is the
    /// first text or a blank line is there already.
    void EndParagraph();
    /// What the start or the end of element `name` does to the lines: a <br> ends a line, a
    /// block element stands on lines of its own, a paragraph or heading apart (EndParagraph).
    void Element(std::string_view name, bool start);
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
    /// The current line is about to get its first text: the blank line asked for goes first.
    void StartLine();
    void Push(std::string line);

    std::vector<std::string> lines_;
    std::string line_;
    std::size_t endedBytes_ = 0;  // in lines_, with their line ends
    bool pendingSpace_ = false;
    bool pendingGap_ = false;
    bool anyLine_ = false;    // a line was ended, joined or not
    bool lastBlank_ = false;  // the last line ended was empty
};

/// Adds the text of `node` and its following siblings: block elements become lines; scripts,
/// styles and pictures are dropped.
void WalkHtml(const xmlNode* node, HtmlLines& out, bool preformatted = false);

/// Elements that stand on lines of their own.
bool IsBlockElement(std::string_view name);
/// Block elements that stand apart, a blank line before and after them: paragraphs, headings.
bool IsParagraphElement(std::string_view name);
/// Elements whose content is no text to read (scripts, styles, pictures).
bool IsDroppedElement(std::string_view name);

/// An element's name, or an empty text.
std::string_view ElementName(const xmlNode* node);

}  // namespace vellumar::plugin
