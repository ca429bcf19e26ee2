#include "textconv/ProcTextThread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <thread>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/FreeMemory.h"
#include "platform/WakeSignal.h"

namespace vellumar {
namespace {

// Hand-overs posted and not yet run by the UI thread, at most: a thread that prepares faster
// than the UI thread takes its chunks waits, so that a large book's lines are not held a second
// time in the queue. Each holds 1000 lines.
constexpr int kMostPending = 4;
// A stop request rings no signal of the backlog's, so a waiting thread looks at it this often.
constexpr auto kStopCheck = std::chrono::milliseconds(20);

// The hand-overs of one run that wait for the UI thread; taking one rings `taken`.
struct Backlog {
    std::atomic<int> pending{0};
    WakeSignal taken;
};

// Posts a change of the book to the UI thread; by the time it runs the book may have been
// destroyed, which the book's liveness token tells, or a newer run may have refilled it, which
// the run number tells. A run asked to stop never waits for the UI thread, which may be the
// one waiting for it to end.
TextPreparation::Deliver PostTo(PreparedBook& book, IUiDispatcher& dispatcher,
                                std::shared_ptr<TextPreparation> preparation, std::uint64_t run) {
    auto backlog = std::make_shared<Backlog>();
    return [alive = book.Alive(), target = &book, &dispatcher, preparation = std::move(preparation),
            run, backlog](TextPreparation::BookCall call) {
        const auto mayPost = [&] {
            return backlog->pending.load() < kMostPending || preparation->PrepStop();
        };
        while (!backlog->taken.WaitUntil(WakeSignal::Clock::now() + kStopCheck, mayPost)) {
        }
        ++backlog->pending;
        dispatcher.Post([alive, target, preparation, run, backlog, call = std::move(call)] {
            if (alive.lock() && preparation->IsCurrentRun(run)) {
                call(*target);
            }
            --backlog->pending;
            backlog->taken.Notify();
        });
    };
}

// The end of a run clears `Loading` even when a newer run took over, since that run may fill
// another book; on the same book it comes before everything the newer run posts. By then every
// chunk of the run has been taken, and the memory they passed through is given back.
std::function<void()> LoadingCleared(PreparedBook& book) {
    return [alive = book.Alive(), target = &book] {
        if (alive.lock()) {
            target->SetLoading(false);
        }
        ReleaseFreeMemory();
    };
}

// Memory that runs out part way through a book ends its preparation, not the program: the
// book is emptied rather than left cut off somewhere, and the user is told on the UI thread.
void GiveUpForWantOfMemory(const TextPreparation::Deliver& deliver, IUiDispatcher& dispatcher) {
    try {
        deliver([](PreparedBook& book) {
            book.ClearLines();
            book.TextChanged();
        });
        dispatcher.Post([] {
            Dialogs().Message("Information", "Not enough memory to read the whole book.",
                              MsgIcon::Warning, MsgButtons::Ok);
        });
    } catch (const std::bad_alloc&) {
        // Not even the news could be carried; the book keeps what it has.
    }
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
                 &dispatcher, run]() mutable {
        try {
            preparation->Prepare(cleaning, text, threaded, startOffset, deliver, run);
        } catch (const std::bad_alloc&) {
            std::string().swap(text);
            GiveUpForWantOfMemory(deliver, dispatcher);
        }
        std::string().swap(text);  // freed before the memory is given back, not after
        dispatcher.Post(finish);
        preparation->SetPrepRunning(false);
    }).detach();
}

void TProcTextThread::StartStream(std::shared_ptr<TextPreparation> preparation, PreparedBook& book,
                                  std::unique_ptr<BookTextStream> stream, std::string path,
                                  IUiDispatcher& dispatcher) {
    preparation->SetPrepRunning(true);
    const bool threaded = book.Threaded();
    const std::int64_t startOffset = book.StartOffset();
    const std::uint64_t run = preparation->BeginRun();
    TextPreparation::Deliver deliver = PostTo(book, dispatcher, preparation, run);
    std::thread([preparation = std::move(preparation), stream = std::move(stream),
                 path = std::move(path), threaded, startOffset, deliver = std::move(deliver),
                 finish = LoadingCleared(book), &dispatcher, run]() mutable {
        try {
            preparation->PrepareStream(*stream, path, threaded, startOffset, deliver, run);
        } catch (const std::bad_alloc&) {
            stream.reset();
            GiveUpForWantOfMemory(deliver, dispatcher);
        }
        stream.reset();  // its buffers are freed before the memory is given back, not after
        dispatcher.Post(finish);
        preparation->SetPrepRunning(false);
    }).detach();
}

}  // namespace vellumar
