// The window's speech without a window or a speech service: the newest words win (each request
// cancels what is being said and replaces one not yet handed on), what is repeated, and a
// missing or unwanted service; the window's title and the screen read aloud from descriptions,
// the title from the real screens too.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/sdl/screen_words.h"
#include "devices/sdl/speech.h"
#include "support/screen_fixture.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/screen_description.h"

namespace {

using platform::description::Item;
using platform::description::Role;

// A gate the speech thread waits at until the test opens it.
class Gate {
 public:
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void Pass() {
    std::unique_lock lock(mutex_);
    arrived_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  // Waits until the thread stands at the gate.
  bool AwaitArrival() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return arrived_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  bool arrived_ = false;
};

// What the speech service was told, as "cancel" and "say TEXT"; the first Say can be held at a
// gate, as a slow service would hold it.
struct ServiceLog {
  std::mutex mutex;
  std::vector<std::string> calls;
  Gate* first_say = nullptr;
  std::vector<std::string> Calls() {
    const std::lock_guard lock(mutex);
    return calls;
  }
};

class FakeClient final : public sdl::SpeechClient {
 public:
  explicit FakeClient(std::shared_ptr<ServiceLog> log) : log_(std::move(log)) {}
  void Cancel() override { Record("cancel"); }
  void Say(const std::string& text) override {
    Record("say " + text);
    if (Gate* gate = std::exchange(log_->first_say, nullptr); gate != nullptr) gate->Pass();
  }

 private:
  void Record(std::string call) {
    const std::lock_guard lock(log_->mutex);
    log_->calls.push_back(std::move(call));
  }
  std::shared_ptr<ServiceLog> log_;
};

sdl::SpeechStart FakeStart(const std::shared_ptr<ServiceLog>& log, Gate* connecting = nullptr) {
  sdl::SpeechStart start;
  start.connect = [log, connecting](std::string*) -> std::unique_ptr<sdl::SpeechClient> {
    if (connecting != nullptr) connecting->Pass();
    return std::make_unique<FakeClient>(log);
  };
  return start;
}

using Calls = std::vector<std::string>;

TEST(SdlSpeech, WordsAskedForWhileConnectingLeaveOnlyTheNewest) {
  auto log = std::make_shared<ServiceLog>();
  Gate connecting;
  sdl::Speech speech;
  speech.Start(FakeStart(log, &connecting));
  ASSERT_TRUE(connecting.AwaitArrival());
  speech.Announce("2. GASES, 2 of 6.");
  speech.Announce("3. THERMODYNAMIC VARIABLES AND PROCESSES, 3 of 6.");
  speech.Announce("4. LAWS OF THERMODYNAMICS AND ENGINES, 4 of 6.");
  connecting.Open();
  ASSERT_TRUE(speech.WaitUntilHandedOn(5000));
  EXPECT_EQ(log->Calls(), (Calls{"cancel", "say 4. LAWS OF THERMODYNAMICS AND ENGINES, 4 of 6."}));
}

TEST(SdlSpeech, EachRequestCancelsWhatIsSaidAndReplacesWhatWaits) {
  auto log = std::make_shared<ServiceLog>();
  Gate slow_say;
  log->first_say = &slow_say;
  sdl::Speech speech;
  speech.Start(FakeStart(log));
  speech.Announce("1. IDEAL GAS, 1 of 6.");
  ASSERT_TRUE(slow_say.AwaitArrival());
  // While the service still takes the first words, two more come: the second never reaches it.
  speech.Announce("2. P V T PROBLEMS, 2 of 6.");
  speech.Announce("3. VAN DER WAALS GAS, 3 of 6.");
  slow_say.Open();
  ASSERT_TRUE(speech.WaitUntilHandedOn(5000));
  EXPECT_EQ(log->Calls(), (Calls{"cancel", "say 1. IDEAL GAS, 1 of 6.", "cancel",
                                 "say 3. VAN DER WAALS GAS, 3 of 6."}));
}

TEST(SdlSpeech, StopRepeatAndReadingTheScreen) {
  auto log = std::make_shared<ServiceLog>();
  sdl::Speech speech;
  speech.Repeat();  // nothing announced yet: nothing to repeat, and no thread to ask
  speech.Start(FakeStart(log));
  const auto step = [&](auto request) {
    request();
    EXPECT_TRUE(speech.WaitUntilHandedOn(5000));
  };
  step([&] { speech.Announce("GASES. 1. IDEAL GAS, 1 of 6."); });
  step([&] { speech.Silence(); });
  step([&] { speech.Read("GASES. Sound ON."); });
  // What is repeated is the last announcement, not the screen read on request.
  step([&] { speech.Repeat(); });
  EXPECT_EQ(log->Calls(),
            (Calls{"cancel", "say GASES. 1. IDEAL GAS, 1 of 6.", "cancel", "cancel",
                   "say GASES. Sound ON.", "cancel", "say GASES. 1. IDEAL GAS, 1 of 6."}));
}

TEST(SdlSpeech, NoServiceIsReportedOnceAndNeverWaitedFor) {
  std::vector<std::string> reports;
  std::mutex reports_mutex;
  sdl::Speech speech;
  sdl::SpeechStart start;
  start.connect = [](std::string* reason) -> std::unique_ptr<sdl::SpeechClient> {
    *reason = "Can't connect to unix socket";
    return nullptr;
  };
  start.report = [&](const std::string& reason) {
    const std::lock_guard lock(reports_mutex);
    reports.push_back(reason);
  };
  speech.Start(std::move(start));
  for (int i = 0; i < 3; ++i) {
    speech.Announce("2. GASES, 2 of 6.");
    EXPECT_TRUE(speech.WaitUntilHandedOn(5000));
  }
  const std::lock_guard lock(reports_mutex);
  EXPECT_EQ(reports, (std::vector<std::string>{"Can't connect to unix socket"}));
}

TEST(SdlSpeech, UnwantedSpeechNeverConnects) {
  bool connected = false;
  sdl::Speech speech;
  sdl::SpeechStart start;
  start.wanted = [] { return false; };  // the desktop's screen reader is off
  start.connect = [&](std::string*) -> std::unique_ptr<sdl::SpeechClient> {
    connected = true;
    return nullptr;
  };
  start.report = [](const std::string&) { ADD_FAILURE() << "reported a service not asked for"; };
  speech.Start(std::move(start));
  speech.Announce("2. GASES, 2 of 6.");
  EXPECT_TRUE(speech.WaitUntilHandedOn(5000));
  EXPECT_FALSE(connected);
}

Item At(Role role, std::string text) {
  Item item;
  item.role = role;
  item.text = std::move(text);
  return item;
}

TEST(SdlScreenWords, WindowTitleFromTheScreensTitle) {
  struct Case {
    const char* name;
    std::vector<Item> items;
    const char* title;
  };
  const Case cases[] = {
      {"no title", {At(Role::kText, "Press any key.")}, "Thermodynamics"},
      {"the program's own name (the main menu)",
       {At(Role::kTitle, "THERMODYNAMICS"), At(Role::kChoice, "2. GASES")},
       "Thermodynamics"},
      {"blanks collapsed",
       {At(Role::kTitle, "MAXWELL'S  SPEED  DISTRIBUTION"), At(Role::kText, "You will see")},
       "Thermodynamics - MAXWELL'S SPEED DISTRIBUTION"},
      {"a title in two texts",
       {At(Role::kTitle, "THE VAN DER WAALS"), At(Role::kFigure, "T = 600 K"),
        At(Role::kTitle, "GAS   ")},
       "Thermodynamics - THE VAN DER WAALS GAS"},
  };
  for (const Case& c : cases) EXPECT_EQ(sdl::WindowTitle(c.items), c.title) << c.name;
}

TEST(SdlScreenWords, TheScreenReadInReadingOrder) {
  const std::vector<Item> items = {
      At(Role::kTitle, "GASES"),          At(Role::kText, "Sound ON. For help press <F1>."),
      At(Role::kChoice, "1. IDEAL  GAS"), At(Role::kFocus, "2. P V T  PROBLEMS"),
      At(Role::kChoice, "6. Quit"),       At(Role::kFigure, "Mass =   10"),
      At(Role::kText, "Really?")};
  EXPECT_EQ(sdl::ScreenReading(items),
            "GASES. Sound ON. For help press <F1>. 1. IDEAL GAS. 2. P V T PROBLEMS, 2 of 3. "
            "6. Quit. Mass = 10. Really?");
  EXPECT_EQ(sdl::ScreenReading({}), "");
}

// The title as the real screens give it: the main menu, GASES, the Maxwell introduction.
TEST(SdlScreenWords, WindowTitleOfTheTutorialsScreens) {
  namespace keys = platform::keys;
  namespace description = platform::description;
  std::vector<std::string> titles;
  const auto title = [&] { titles.push_back(sdl::WindowTitle(description::Describe())); };
  description::Start();
  testing_support::ProgramDriver driver;
  driver.Check(title).Key('2').Check(title).Key(keys::kEscape).Type("542").Check(title);
  EXPECT_EQ(driver.Run(), 3);
  description::Stop();
  EXPECT_EQ(titles, (std::vector<std::string>{"Thermodynamics", "Thermodynamics - GASES",
                                              "Thermodynamics - MAXWELL'S SPEED DISTRIBUTION"}));
}

}  // namespace
