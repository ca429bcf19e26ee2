#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textconv/PreparedBook.h"

namespace vellumar {

class TVMBook;

/// The text preparation's view of a book component: lines go into the component's line list and
/// the end of a preparation resets it. One adapter belongs to each component and goes with it,
/// so a chunk posted by a background preparation never reaches a destroyed component.
class PreparedVMBook final : public PreparedBook {
public:
    /// The adapter of `book`, made on first use.
    static PreparedVMBook& For(TVMBook& book);

    explicit PreparedVMBook(TVMBook& book) : book_(book) {}

    bool Threaded() const override;
    std::int64_t StartOffset() const override;
    void SetLoading(bool loading) override;
    void ClearLines() override;
    void AppendLines(std::vector<std::string> lines) override;
    void ReplaceLines(std::vector<std::string> lines) override;
    void TextChanged() override;

private:
    TVMBook& book_;
};

}  // namespace vellumar
