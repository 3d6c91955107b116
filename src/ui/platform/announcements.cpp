// The announcer: the description as last announced, the input's window, the sentences said, and
// the news between two descriptions.
#include "ui/platform/announcements.h"

#include <algorithm>

#include "ui/platform/device.h"
#include "ui/platform/services.h"

namespace platform::announcements {

namespace {

using description::Item;
using description::Role;

struct State {
  // While an input's window is open, the description as last announced: the first heard_count
  // items of heard, whose room is kept from one announcement to the next (a long run holds the
  // same memory throughout).
  bool listening = false;
  std::vector<Item> heard;
  size_t heard_count = 0;
  int64_t window_ends_ms = 0;
  // The description's generation when it was last compared with heard: an unchanged one has no
  // news.
  uint64_t compared_generation = 0;
  std::vector<std::string> said;  // sentences waiting for the next announcement
  // The description's generation at the last input poll, and how many polls in a row have found
  // it changed while the program went on without waiting for the user.
  uint64_t polled_generation = 0;
  int polls_drawing = 0;
};

// A screen still being drawn across polls is announced once it has stood still for a poll, or
// after this many polls whatever it does.
constexpr int kMostPollsDrawing = 4;

State& announcer() {
  static State s;
  return s;
}

bool IsChoice(const Item& item) { return item.role == Role::kChoice || item.role == Role::kFocus; }

std::string TitleOf(std::span<const Item> items) {
  std::string title;
  for (const Item& item : items) {
    if (item.role != Role::kTitle) continue;
    if (!title.empty()) title += ' ';
    title += item.text;
  }
  return title;
}

bool EndsSentence(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return true;
  const char last = text[end];
  return last == '.' || last == '!' || last == '?';
}

std::string AsSentence(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  std::string sentence(text.substr(first, last - first + 1));
  if (!EndsSentence(sentence)) sentence += '.';
  return sentence;
}

void Deliver(std::vector<std::string> parts) {
  State& s = announcer();
  for (std::string& sentence : s.said) parts.push_back(std::move(sentence));
  s.said.clear();
  const std::string text = Sentences(parts);
  if (text.empty()) return;
  Device& device = CurrentDevice();
  device.Announce(device.Millis(), text);
}

void Hear(const std::vector<Item>& now) {
  State& s = announcer();
  if (s.heard.size() < now.size()) s.heard.resize(now.size());
  for (size_t i = 0; i < now.size(); ++i) {
    Item& kept = s.heard[i];
    kept.role = now[i].role;
    kept.x = now[i].x;
    kept.y = now[i].y;
    kept.text.assign(now[i].text);
    kept.quiet = now[i].quiet;
  }
  s.heard_count = now.size();
  s.compared_generation = description::Generation();
}

// The news since the description last heard, which becomes the one heard.
std::vector<std::string> TakeNews() {
  State& s = announcer();
  if (!s.listening || description::Generation() == s.compared_generation) return {};
  const std::vector<Item> now = description::Describe();
  std::vector<std::string> news =
      NewsBetween(std::span<const Item>(s.heard.data(), s.heard_count), now);
  Hear(now);
  return news;
}

}  // namespace

std::vector<std::string> NewsBetween(std::span<const Item> before, std::span<const Item> after) {
  const auto fresh = [&](const Item& item) {
    return std::none_of(before.begin(), before.end(),
                        [&](const Item& b) { return b.role == item.role && b.text == item.text; });
  };
  std::vector<std::string> parts;
  const std::string title = TitleOf(after);
  const bool new_screen = title != TitleOf(before);
  if (new_screen && !title.empty()) parts.push_back(title);
  const auto first_text = std::find_if(after.begin(), after.end(), [&](const Item& item) {
    return item.role == Role::kText && !item.quiet && fresh(item);
  });
  if (first_text != after.end()) parts.push_back(first_text->text);

  std::vector<const Item*> choices;
  const Item* focus = nullptr;
  size_t focus_place = 0;
  for (const Item& item : after) {
    if (!IsChoice(item)) continue;
    choices.push_back(&item);
    if (item.role == Role::kFocus && focus == nullptr) {
      focus = &item;
      focus_place = choices.size();
    }
  }
  const auto focus_before = std::find_if(
      before.begin(), before.end(), [](const Item& item) { return item.role == Role::kFocus; });
  if (focus != nullptr &&
      (new_screen || focus_before == before.end() || focus_before->text != focus->text)) {
    parts.push_back(focus->text + ", " + std::to_string(focus_place) + " of " +
                    std::to_string(choices.size()));
  }
  for (const Item& item : after) {
    if (item.role == Role::kFigure && !item.quiet && fresh(item)) parts.push_back(item.text);
  }
  return parts;
}

std::string Sentences(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    const std::string sentence = AsSentence(part);
    if (sentence.empty()) continue;
    if (!text.empty()) text += ' ';
    text += sentence;
  }
  return text;
}

void Say(std::string_view sentence) {
  if (!description::Recording()) return;
  std::string said = AsSentence(sentence);
  if (!said.empty()) announcer().said.push_back(std::move(said));
}

void AnnounceNow() {
  if (!description::Recording()) return;
  Deliver(TakeNews());
}

void InputReached() {
  if (!description::Recording()) return;
  State& s = announcer();
  if (!s.listening) {
    Hear(description::Describe());
    s.listening = true;
  }
  s.window_ends_ms = CurrentDevice().Millis() + kAnnounceWindowMs;
}

void Settled(bool waiting_for_user) {
  if (!description::Recording()) return;
  State& s = announcer();
  if (!s.listening && s.said.empty()) return;
  // A loop that draws after its poll (the explorer's readout on its first turn) has not finished
  // its screen at this poll: what is said waits until the screen stands still for a poll or the
  // program waits for the user, so that one announcement says the whole screen (a second one
  // right after would cut the first off).
  const uint64_t generation = description::Generation();
  const bool drawing = generation != s.polled_generation;
  s.polled_generation = generation;
  if (drawing && !waiting_for_user && s.polls_drawing < kMostPollsDrawing) {
    ++s.polls_drawing;
    return;
  }
  s.polls_drawing = 0;
  Deliver(TakeNews());
  if (s.listening && CurrentDevice().Millis() > s.window_ends_ms) s.listening = false;
}

void Forget() {
  State& s = announcer();
  s.listening = false;
  s.heard_count = 0;
  s.said.clear();
  s.window_ends_ms = 0;
  s.polled_generation = 0;
  s.polls_drawing = 0;
}

}  // namespace platform::announcements
