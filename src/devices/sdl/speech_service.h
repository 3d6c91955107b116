// The desktop's speech service and its screen-reader setting, for the window's speech (speech.h).
#pragma once

#include <memory>
#include <string>

#include "devices/sdl/speech.h"

namespace sdl {

// A connection to speech-dispatcher (the service desktop screen readers speak through), at the
// address its environment gives (SPEECHD_ADDRESS, else its own default, started if it is not
// running); null, with the reason in *reason, when there is none. May take a while.
std::unique_ptr<SpeechClient> ConnectSpeechDispatcher(std::string* reason);

// Whether the desktop's screen reader is switched on: GNOME's
// org.gnome.desktop.a11y.applications screen-reader-enabled, read with gsettings where that is
// installed (false where it is not, or does not answer within a second or two).
bool ScreenReaderSettingOn();

// How the window's speech starts: always (--speak), or when the screen-reader setting is on; a
// missing service is reported on standard error, once.
SpeechStart DesktopSpeechStart(bool always);

}  // namespace sdl
