/*
 * Keeps a window's chapter list in step with a background ChapterScanner, whose batches arrive
 * through the callback set up in the constructor.
 */
#include "book/BookContents.h"

#include <utility>

namespace vellumar {

BookContents::BookContents(IUiDispatcher& ui, std::function<void()> changed)
    : changed_(std::move(changed)), scanner_(ui, [this](std::vector<Chapter> found, bool finished) {
          scanning_ = !finished;
          list_.Append(found);
          // An empty batch before the end changes nothing, so it is not reported.
          if ((!found.empty() || finished) && changed_) {
              changed_();
          }
      }) {}

void BookContents::SetRules(std::shared_ptr<const ChapterRules> rules) {
    rules_ = std::move(rules);
}

void BookContents::Rescan(const BookLines& lines) {
    // Stopped before clearing, so no batch from the old scan lands in the new list.
    scanner_.Stop();
    list_.Clear();
    if (changed_) {
        changed_();
    }
    // started_ lets LinesAppended resume only a scan that Rescan began.
    started_ = rules_ != nullptr;
    scanning_ = started_;
    if (started_) {
        scanner_.Start(lines, rules_);
    }
}

void BookContents::LinesAppended() {
    if (started_) {
        scanning_ = true;
        scanner_.Resume();
    }
}

void BookContents::Clear() {
    scanner_.Stop();
    started_ = false;
    scanning_ = false;
    list_.Clear();
    if (changed_) {
        changed_();
    }
}

}  // namespace vellumar
