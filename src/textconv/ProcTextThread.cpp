#include "textconv/ProcTextThread.h"

#include <functional>
#include <thread>
#include <utility>

namespace vellumar {
namespace {

// Posts a change of the book to the UI thread; by the time it runs the book may have been
// destroyed, which the book's liveness token tells, or a newer run may have refilled it, which
// the run number tells.
TextPreparation::Deliver PostTo(PreparedBook& book, IUiDispatcher& dispatcher,
                                std::shared_ptr<TextPreparation> preparation, std::uint64_t run) {
    return [alive = book.Alive(), target = &book, &dispatcher, preparation = std::move(preparation),
            run](TextPreparation::BookCall call) {
        dispatcher.Post([alive, target, preparation, run, call = std::move(call)] {
            if (alive.lock() && preparation->IsCurrentRun(run)) {
                call(*target);
            }
        });
    };
}

// The end of a run clears `Loading` even when a newer run took over, since that run may fill
// another book; on the same book it comes before everything the newer run posts.
std::function<void()> LoadingCleared(PreparedBook& book) {
    return [alive = book.Alive(), target = &book] {
        if (alive.lock()) {
            target->SetLoading(false);
        }
    };
}

}  // namespace

void TProcTextThread::Start(std::shared_ptr<TextPreparation> preparation, bool cleaning,
                            PreparedBook& book, std::string text, IUiDispatcher& dispatcher) {
    preparation->SetPrepRunning(true);
    const bool threaded = book.Threaded();
    const std::int64_t startOffset = book.StartOffset();
    const std::uint64_t run = preparation->BeginRun();
    TextPreparation::Deliver deliver = PostTo(book, dispatcher, preparation, run);
    std::thread([preparation = std::move(preparation), cleaning, text = std::move(text), threaded,
                 startOffset, deliver = std::move(deliver), finish = LoadingCleared(book),
                 &dispatcher, run] {
        preparation->Prepare(cleaning, text, threaded, startOffset, deliver, run);
        dispatcher.Post(finish);
        preparation->SetPrepRunning(false);
        // Tells a UI thread waiting on its queue for the run's end to look again.
        dispatcher.Post([] {});
    }).detach();
}

}  // namespace vellumar
