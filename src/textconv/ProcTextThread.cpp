#include "textconv/ProcTextThread.h"

#include <thread>
#include <utility>

namespace vellumar {
namespace {

// Posts a change of the book to the UI thread; by the time it runs the book may have been
// destroyed, which the book's liveness token tells.
TextPreparation::Deliver PostTo(PreparedBook& book, IUiDispatcher& dispatcher) {
    return [alive = book.Alive(), target = &book, &dispatcher](TextPreparation::BookCall call) {
        dispatcher.Post([alive, target, call = std::move(call)] {
            if (alive.lock()) {
                call(*target);
            }
        });
    };
}

}  // namespace

void TProcTextThread::Start(std::shared_ptr<TextPreparation> preparation, bool cleaning,
                            PreparedBook& book, std::string text, IUiDispatcher& dispatcher) {
    preparation->SetPrepRunning(true);
    const bool threaded = book.Threaded();
    const std::int64_t startOffset = book.StartOffset();
    TextPreparation::Deliver deliver = PostTo(book, dispatcher);
    std::thread([preparation = std::move(preparation), cleaning, text = std::move(text), threaded,
                 startOffset, deliver = std::move(deliver)] {
        preparation->Prepare(cleaning, text, threaded, startOffset, deliver);
        deliver([](PreparedBook& target) { target.SetLoading(false); });
        preparation->SetPrepRunning(false);
    }).detach();
}

}  // namespace vellumar
