// The window's save key (F12): the screen as shown goes to a PNG in the user's pictures folder and
// the data behind it (ui/platform/screen_data.h), when an activity has any, to a CSV in the
// documents folder. The folders are those `xdg-user-dir` names, else the home folder. A file is
// never replaced: each save takes a new name (thermo-YYYYMMDD-HHMMSS.png, then -2, -3, ...), made
// with exclusive creation and never through a link. The names are announced and printed.
#pragma once

#include <string>
#include <vector>

#include "ui/platform/frame.h"

namespace sdl {

// The folder `xdg-user-dir` gives for PICTURES or DOCUMENTS when it is an existing directory, else
// $HOME, else the working folder.
std::string UserFolder(const char* kind);

// Writes `bytes` to a new file in `folder` named stem, then stem-2, stem-3, ..., each followed
// by `extension`; returns the path written, empty on failure with the reason in *error.
std::string WriteNewFile(const std::string& folder, const std::string& stem,
                         const std::string& extension, const std::string& bytes,
                         std::string* error);

// The frame as a 640x480 RGB PNG in the colours shown.
std::string PngOfFrame(const platform::Frame& frame);

// Saves the picture and the data, then says and prints what was saved or what failed.
void SaveScreenFiles(const platform::Frame& frame);

}  // namespace sdl
