#pragma once

#include <memory>
#include <string>

#include "platform/UiDispatcher.h"
#include "textconv/BookDecoding.h"
#include "textconv/PreparedBook.h"
#include "textconv/TextPreparation.h"

namespace vellumar {

/// Prepares a text on a thread of its own, which ends by itself.
///
/// The book's `Threaded` and `StartOffset` are read when the thread starts; every change of the
/// book (clearing, each appended chunk, the one `TextChanged`, and clearing `Loading` at the
/// end) is posted to the UI thread in order and skipped if the book is gone by then.
/// `PrepRunning` is set at the start and cleared when the thread ends.
class TProcTextThread {
public:
    /// Starts the thread. `text` is taken over (move it in); with `cleaning` off the kept raw
    /// lines are prepared again and `text` is ignored.
    static void Start(std::shared_ptr<TextPreparation> preparation, bool cleaning,
                      PreparedBook& book, std::string text, IUiDispatcher& dispatcher);
    /// Like Start with cleaning, over a book file the thread goes on reading through `stream`;
    /// `path` is the file the raw text is read from again (see PrepareStream).
    static void StartStream(std::shared_ptr<TextPreparation> preparation, PreparedBook& book,
                            std::unique_ptr<BookTextStream> stream, std::string path,
                            IUiDispatcher& dispatcher);
};

}  // namespace vellumar
