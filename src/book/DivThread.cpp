#include "book/DivThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <utility>

namespace vellumar {
namespace {

// On Linux the nice value belongs to the thread, so this lowers only the divider.
void LowerOwnPriority() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

}  // namespace

TDivThread::TDivThread(std::function<void()> body)
    : thread_([work = std::move(body)] {
          LowerOwnPriority();
          work();
      }) {}

TDivThread::~TDivThread() {
    Join();
}

void TDivThread::Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

}  // namespace vellumar
