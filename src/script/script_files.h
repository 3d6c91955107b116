// The files a script writes, from what the headless device kept: the snapshot (the screen in
// displayed colours as an RGB PNG), the tone log, the screen's description and the speech log. Each
// is written through WriteFileAtomically (atomic_file.h): the target is replaced only once the new
// file is complete, so a failure leaves what was there; where its folder does not allow that, the
// file is written in place and `in_place` receives why. False with a short reason in `error` when
// the file cannot be written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/headless/headless_device.h"

namespace script {

// The tone log's text, one line a tone: "start_ms frequency_hz duration_ms", a tone still
// sounding at `now_ms` counted as lasting until then. `put` receives each line in turn and
// returns false to stop; false when it did.
bool FormatToneLog(const std::vector<headless::ToneRecord>& tones, int64_t now_ms,
                   const std::function<bool(std::string_view line)>& put);
// The whole text at once.
std::string ToneLogText(const std::vector<headless::ToneRecord>& tones, int64_t now_ms);

bool WriteToneLog(const std::vector<headless::ToneRecord>& tones, int64_t now_ms,
                  const std::string& path, std::string* error, std::string* in_place = nullptr);

// `rgb` as SnapshotRgb gives it, 640x480x3 bytes; an empty one (no display open yet) is
// written as a black screen.
bool WriteSnapshotPng(const std::vector<uint8_t>& rgb, const std::string& path, std::string* error,
                      std::string* in_place = nullptr);

// The speech log's text, one line an announcement: "time_ms TEXT".
std::string SpeechLogText(const std::vector<platform::announcements::Announcement>& said);

// `text` as it is, for the screen's description and the speech log.
bool WriteTextFile(std::string_view text, const std::string& path, std::string* error,
                   std::string* in_place = nullptr);

}  // namespace script
