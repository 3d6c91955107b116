/*
 * Builds two texts from the items that describe a screen: a window title from the title items
 * alone, and a reading from all of them. Both pass their text through Collapsed, so blanks used
 * for layout reach neither. Nothing is kept between calls, so each result depends only on the
 * items given.
 */
#include "devices/sdl/screen_words.h"

#include <cctype>
#include <string_view>

namespace sdl {

namespace description = platform::description;

namespace {

// Blanks in runs become one; none at either end.
std::string Collapsed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      // Blanks before the first character are dropped, and a tab counts as a space: " A \t B"
      // becomes "A B".
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char can hold for bytes beyond
    // ASCII, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool IsChoice(const description::Item& item) {
  return item.role == description::Role::kChoice || item.role == description::Role::kFocus;
}

// A sentence ends with a full stop unless it has its own end.
void AddSentence(std::string* out, std::string_view sentence) {
  if (sentence.empty()) return;
  if (!out->empty()) *out += ' ';
  *out += sentence;
  const char last = sentence.back();
  if (last != '.' && last != '!' && last != '?') *out += '.';
}

}  // namespace

std::string WindowTitle(const std::vector<description::Item>& items) {
  std::string title;
  for (const description::Item& item : items) {
    if (item.role != description::Role::kTitle) continue;
    if (!title.empty()) title += ' ';
    title += item.text;
  }
  title = Collapsed(title);
  if (title.empty() || SameLetters(title, kProgramTitle)) return kProgramTitle;
  return std::string(kProgramTitle) + " - " + title;
}

std::string ScreenReading(const std::vector<description::Item>& items) {
  int choices = 0;
  // The total is needed at the focused item, before the later choices are reached, so it takes a
  // pass of its own.
  for (const description::Item& item : items) choices += IsChoice(item) ? 1 : 0;
  std::string reading;
  int choice = 0;
  for (const description::Item& item : items) {
    std::string text = Collapsed(item.text);
    // The focused item counts itself, so numbering starts at 1: the second of three choices reads
    // "TEXT, 2 of 3."
    if (IsChoice(item)) ++choice;
    if (item.role == description::Role::kFocus) {
      text += ", " + std::to_string(choice) + " of " + std::to_string(choices);
    }
    AddSentence(&reading, text);
  }
  return reading;
}

}  // namespace sdl
