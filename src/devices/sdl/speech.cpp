#include "devices/sdl/speech.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace sdl {

// What the program's thread and the speech thread share. The speech thread keeps it alive as long
// as it runs, so a thread left connecting when the program ends never reaches freed memory.
struct SpeechState {
  std::mutex mutex;
  std::condition_variable wake;     // a request came, or the end
  std::condition_variable settled;  // a request was handed on, or the thread ended
  // The newest request not yet handed on: words to say after a cancel, or none (only the
  // cancel).
  std::optional<std::string> pending;
  bool handing_on = false;  // the thread is inside a call to the service
  bool quit = false;
  bool ended = false;
};

namespace {

constexpr std::chrono::milliseconds kEndWait{200};

void Run(const std::shared_ptr<SpeechState>& state, SpeechStart start) {
  // The thread's last act, however it ends: no request will be handed on any more.
  struct EndMark {
    SpeechState& state;
    ~EndMark() {
      const std::lock_guard lock(state.mutex);
      state.ended = true;
      state.pending.reset();
      state.settled.notify_all();
    }
  } end_mark{*state};

  if (start.wanted && !start.wanted()) return;
  std::string reason;
  const std::unique_ptr<SpeechClient> client = start.connect ? start.connect(&reason) : nullptr;
  if (client == nullptr) {
    if (start.report) start.report(reason);
    return;
  }
  std::unique_lock lock(state->mutex);
  for (;;) {
    state->wake.wait(lock, [&] { return state->quit || state->pending.has_value(); });
    // The last words asked for are still handed on at the end ("The tutorial has ended.").
    if (!state->pending.has_value()) return;
    const std::string text = std::move(*state->pending);
    state->pending.reset();
    state->handing_on = true;
    lock.unlock();
    client->Cancel();
    if (!text.empty()) client->Say(text);
    lock.lock();
    state->handing_on = false;
    state->settled.notify_all();
  }
}

}  // namespace

Speech::Speech() = default;

Speech::~Speech() {
  if (state_ == nullptr) return;
  std::unique_lock lock(state_->mutex);
  state_->quit = true;
  state_->wake.notify_all();
  // An idle thread ends at once; one still connecting (or inside the service) is not waited for
  // longer than this.
  state_->settled.wait_for(lock, kEndWait, [&] { return state_->ended; });
}

void Speech::Start(SpeechStart start) {
  if (state_ != nullptr) return;
  state_ = std::make_shared<SpeechState>();
  std::thread(Run, state_, std::move(start)).detach();
}

void Speech::Request(std::string text) {
  if (state_ == nullptr) return;
  const std::lock_guard lock(state_->mutex);
  if (state_->ended) return;
  state_->pending = std::move(text);
  state_->wake.notify_all();
}

void Speech::Announce(std::string_view text) {
  last_announcement_ = text;
  Request(last_announcement_);
}

void Speech::Repeat() {
  if (!last_announcement_.empty()) Request(last_announcement_);
}

void Speech::Read(std::string_view text) { Request(std::string(text)); }

void Speech::Silence() { Request(std::string()); }

bool Speech::WaitUntilHandedOn(int timeout_ms) {
  if (state_ == nullptr) return true;
  std::unique_lock lock(state_->mutex);
  return state_->settled.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
    return state_->ended || (!state_->pending.has_value() && !state_->handing_on);
  });
}

}  // namespace sdl
