// What the program says after an input: the announcements a screen reader hears (the page's
// polite live region, the window's speech, thermo-script's `speech`). They are decided here, once,
// from the screen's description (screen_description.h); each device only delivers them
// (Device::Announce).
//
// The announcer keeps the description as last announced. An input reaching the program (a key
// read by ReadKey, a reading of the mouse with a button down) opens a window of
// kAnnounceWindowMs on the program's clock; at each input poll in that window where no key is
// waiting, what changed since the last announcement is news:
// - a new screen's title (the titles differ) and its first new text line;
// - the newly focused choice, as "TEXT, N of M" (on a new screen, always);
// - each new figure, except quiet ones (a running experiment's figures, the status line).
// A waiting key means the screen is about to change, so nothing is said then; a menu's closing
// wipe runs through the device's wait, never an input poll, so a screen caught half drawn is never
// announced, and typed-ahead keys end with the final screen's news.
//
// The program may also say a sentence about a change of state (Say): it joins the next
// announcement, after the screen's news, or is announced alone at the next input poll where no
// key waits. Every part of an announcement ends with a full stop (or its own ! or ?).
//
// Off while the description is off (screen_description.h): then every hook costs one untaken
// branch, and Say forgets its sentence.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/screen_description.h"

namespace platform::announcements {

// How long after an input its changes are still announced.
inline constexpr int64_t kAnnounceWindowMs = 3000;

// One announcement as a device got it: at at_ms on Millis().
struct Announcement {
  int64_t at_ms = 0;
  std::string text;
};

// A sentence the program says about a change of state ("Sound off.", "Paused."); a full stop is
// added where it has none. Never waits.
void Say(std::string_view sentence);

// Announces at once what is pending (the screen's news within an input's window, the sentences
// said): for the program's last words, before its device stops.
void AnnounceNow();

// --- Hooks of the platform's input services ---
// An input reached the program: a key read (keyboard.cpp) or a press seen (mouse.cpp).
void InputReached();
// An input poll (KeyPressed, or ReadKey about to wait) where no key waits: the screen stands as
// the user sees it, and its news, if any, is announced through the device. waiting_for_user: the
// program waits for input now (an idle poll, ReadKey), so the screen is complete; otherwise news
// waits while the program is still drawing from one poll to the next (at most a few polls).
void Settled(bool waiting_for_user);
// A device is installed: nothing heard, nothing said, no window open.
void Forget();

// What is news between two descriptions, as the parts of an announcement (each a sentence).
std::vector<std::string> NewsBetween(std::span<const description::Item> before,
                                     std::span<const description::Item> after);
// Parts joined into one announcement: each ends with a full stop, one blank between them.
std::string Sentences(const std::vector<std::string>& parts);

}  // namespace platform::announcements
