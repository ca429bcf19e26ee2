/*
 * Runs a phrase conversion on a worker thread and posts its result to the UI thread. Start first
 * cancels any earlier run. The worker then opens or reuses the converter for the configuration,
 * converts the text piece by piece, and posts a delivery. That delivery is dropped if the
 * generation counter in the shared state has moved since Start, and Cancel moves it. stop_ lets
 * Cancel end the worker between pieces.
 */
#include "platform/PhraseJob.h"

#include <utility>

#include "platform/CodePage.h"
#include "platform/UiDispatcher.h"

namespace vellumar {
namespace {

// Pieces end at a line feed, which no double-byte character of our code pages contains, so a
// piece never splits a character; phrases do not run across lines.
constexpr std::size_t kPieceBytes = std::size_t{1} << 18;

std::size_t PieceEnd(const std::string& text, std::size_t begin) {
    // A remainder of at most kPieceBytes is the last piece.
    if (text.size() - begin <= kPieceBytes) {
        return text.size();
    }
    // For example, with 600000 bytes and the first line feed after 262144 at 262200, the piece is
    // [0, 262201).
    const std::size_t lf = text.find('\n', begin + kPieceBytes);
    // With no later line feed, the rest of the text becomes one piece.
    return lf == std::string::npos ? text.size() : lf + 1;
}

}  // namespace

// What the deliveries still queued on the UI thread look at.
struct PhraseJob::Shared {
    std::atomic<std::uint64_t> generation{0};
};

PhraseJob::PhraseJob(IUiDispatcher& ui) : ui_(ui), shared_(std::make_shared<Shared>()) {}

PhraseJob::~PhraseJob() {
    Cancel();
}

void PhraseJob::Cancel() {
    // The steps run in this order: stop, wait for the worker to finish, reset the flag for the
    // next Start, then bump the generation so a delivery already queued is dropped.
    stop_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
    stop_ = false;
    ++shared_->generation;
    running_ = false;
}

const PhraseConverter* PhraseJob::ConverterFor(const std::string& config, std::string& error) {
    std::lock_guard lock(convertersMutex_);
    // operator[] inserts an empty pointer; a failed open leaves it null, so the configuration is
    // tried again next time.
    auto& converter = converters_[config];
    if (!converter) {
        converter = PhraseConverter::Open(config, error);
    }
    return converter.get();
}

void PhraseJob::Start(const std::string& config, std::shared_ptr<const std::string> text,
                      const CodePage& from, const CodePage& to, Done done) {
    Cancel();
    running_ = true;
    // Read after Cancel's increment, so this run is matched against the new value.
    const std::uint64_t generation = shared_->generation;
    worker_ = std::thread([this, config, text = std::move(text), &from, &to, done = std::move(done),
                           generation]() mutable {
        PhraseResult result;
        const PhraseConverter* converter = ConverterFor(config, result.error);
        if (converter != nullptr) {
            std::string out;
            out.reserve(text->size() + text->size() / 8);
            // stop_ is checked only between pieces; a piece being converted always finishes.
            for (std::size_t begin = 0; begin < text->size() && !stop_;) {
                const std::size_t end = PieceEnd(*text, begin);
                PhraseResult piece = converter->Convert(
                    std::string_view(*text).substr(begin, end - begin), from, to);
                if (!piece.text) {
                    result.error = piece.error;
                    break;
                }
                out += *piece.text;
                begin = end;
            }
            if (result.error.empty()) {
                result.text = std::move(out);
            }
        }
        // A stopped run posts nothing, and its partial text is dropped.
        if (stop_) {
            return;
        }
        ui_.Post([this, shared = shared_, generation, done = std::move(done),
                  result = std::move(result)]() mutable {
            // Dropped when Cancel or a newer Start has moved the counter since this run began.
            if (shared->generation != generation) {
                return;  // cancelled, replaced or the job is gone
            }
            running_ = false;
            done(std::move(result));
        });
    });
}

}  // namespace vellumar
