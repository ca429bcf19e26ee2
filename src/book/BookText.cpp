#include "book/BookText.h"

#include "book/DivThread.h"
#include "book/PageTable.h"

namespace vellumar {

TBookText::TBookText(IBookOwner& owner, IUiDispatcher& dispatcher)
    : owner_(owner), dispatcher_(dispatcher), pageStarts_(std::make_unique<PageTable>()) {}

TBookText::~TBookText() {
    StopDivision();
}

void TBookText::SetSourceLines(BookLines* lines) {
    sourceLines_ = lines;
}
void TBookText::SetWidths(const std::array<int, 256>& charWidths, int wideCharWidth) {
    charWidths_ = charWidths;
    wideCharWidth_ = wideCharWidth;
}
std::int64_t TBookText::PageStarts(std::int64_t) const {
    return 0;
}
std::int64_t TBookText::Measure(std::string_view) const {
    return 0;
}
WrapResult TBookText::WrapLine(std::string_view, std::int64_t) const {
    return {};
}
void TBookText::CountWords() {}
bool TBookText::Find(std::string_view, bool) {
    return false;
}
void TBookText::ReplacePageText(std::string_view) {}
std::string TBookText::SaveToFile(const std::string&) const {
    return "not built yet";
}
void TBookText::AddMark(int, std::string_view) {}
void TBookText::DeleteMarks() {}
void TBookText::SetStartOffset(std::int64_t offset) {
    startOffset_ = offset;
}
void TBookText::SetGeometry(int width, int lines) {
    wrapWidth_ = width;
    screenLines_ = lines;
}
void TBookText::Reset() {}
void TBookText::StartDivision() {}
void TBookText::StopDivision() {}
std::int64_t TBookText::PageOfOffset(std::int64_t) const {
    return 1;
}
std::int64_t TBookText::GotoPage(std::int64_t, bool, PageMove) {
    return 0;
}
void TBookText::GotoOffset(std::int64_t) {}
void TBookText::LayoutPage() {}

}  // namespace vellumar
