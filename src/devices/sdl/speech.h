// The window's speech: the program's announcements (Device::Announce) and the words the user asks
// for (the whole screen, the last announcement again) handed to a speech service
// (speech_service.h) on a thread of their own, so that the program never waits on speech: an
// input poll only puts the words in a slot and wakes that thread.
//
// The newest words win. Each request cuts off what is being said (the service is told to cancel
// first) and replaces a request that has not been handed on yet, so typing through a menu never
// leaves a backlog of stale focus moves to be heard one after the other.
//
// Nothing runs until Start; a window without speech has no thread and costs nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sdl {

// A connection to a speech service; used from the speech thread only.
class SpeechClient {
 public:
  virtual ~SpeechClient() = default;
  // Stops what is being said and drops what waits to be said.
  virtual void Cancel() = 0;
  // Starts saying text (UTF-8) and returns without waiting for it to be heard.
  virtual void Say(const std::string& text) = 0;
};

// How the speech thread gets going: whether speech is wanted at all (empty: it is), the
// connection (null, with the reason, when there is none) and where a missing connection is
// reported (once). All three run on the speech thread and may take a while.
struct SpeechStart {
  std::function<bool()> wanted;
  std::function<std::unique_ptr<SpeechClient>(std::string* reason)> connect;
  std::function<void(const std::string& reason)> report;
};

// What the program's thread and the speech thread share (speech.cpp).
struct SpeechState;

class Speech {
 public:
  Speech();
  // Ends the thread once it has handed on the last words asked for (the program's last
  // announcement); a thread still connecting or stuck in the service is waited for a moment only
  // and then left to end by itself, so a service that does not answer never holds up the end.
  ~Speech();
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  // Starts the speech thread (once; later calls do nothing). Words asked for while it connects
  // wait, the newest only, and are said once it is connected.
  void Start(SpeechStart start);
  bool Started() const { return state_ != nullptr; }

  // An announcement: said now, cutting off whatever was being said; remembered for Repeat.
  void Announce(std::string_view text);
  // The last announcement said again.
  void Repeat();
  // Words the user asked for (the whole screen); not remembered as the last announcement.
  void Read(std::string_view text);
  // Stops speaking.
  void Silence();

  // For tests: waits up to timeout_ms until every request has been handed to the service (or
  // the thread has ended); true when it has.
  bool WaitUntilHandedOn(int timeout_ms);

 private:
  void Request(std::string text);

  std::shared_ptr<SpeechState> state_;
  std::string last_announcement_;
};

}  // namespace sdl
