#pragma once

#include <cstdint>
#include <memory>

#include "book/BookLines.h"
#include "book/BookOwner.h"
#include "book/BookText.h"
#include "platform/ManualDispatcher.h"

namespace vellumar::bench {

/// The geometry the figures are quoted for: a 600 px column of 40 lines, double-byte characters
/// 16 px wide and single bytes 8 px.
constexpr int kColumnWidth = 600;
constexpr int kScreenLines = 40;
constexpr std::int64_t kMegabyte = 1024 * 1024;

/// An owner with layout enabled and nothing loading; it only counts division ends.
class BenchOwner final : public IBookOwner {
public:
    bool LayoutEnabled() const override { return true; }
    bool Loading() const override { return false; }
    void OnDivPages() override { ++divisions; }
    MarkSelection Selection() const override { return {}; }
    void Redraw() override {}

    int divisions = 0;
};

/// The generated books: a novel of mixed paragraphs, or poems of one short verse a line.
enum class BookKind { Novel, Poetry };

/// A book model over a generated book, set to the bench geometry but not divided yet.
struct BenchBook {
    explicit BenchBook(std::int64_t bytes, BookKind kind = BookKind::Novel);

    /// Book bytes: every line with its CR LF.
    std::int64_t Size() const { return lines.TextSize(); }
    /// Divides on this thread to the end.
    void DivideInline();
    /// Waits for a threaded division to end and delivers its notice.
    void FinishDivision();

    BenchOwner owner;
    ManualDispatcher dispatcher;
    BookLines lines;
    TBookText book{owner, dispatcher};
};

/// The peak resident memory of this process in bytes (VmHWM), or 0 when it cannot be read.
std::int64_t PeakResidentBytes();
/// Lowers the peak to what is resident now, so that one process can measure several books.
void ResetPeakResident();

}  // namespace vellumar::bench
