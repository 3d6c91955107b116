/*
 * Turns recorded tones, announcements and screen pixels into log text or a PNG, and writes them to
 * files. Each writer gives WriteFileAtomically a function that reports false on a short write. As
 * that function may be called twice, it has to produce its full output from unchanged data each
 * time. The tone log text and the tone log file share one formatter, so their contents agree.
 */
#include "script/script_files.h"

#include <png.h>

#include <cstdio>

#include "script/atomic_file.h"

namespace script {

bool FormatToneLog(const std::vector<headless::ToneRecord>& tones, int64_t now_ms,
                   const std::function<bool(std::string_view line)>& put) {
  // Room enough for the longest line: two 64-bit numbers, an int, two blanks, the newline and the
  // final zero come to 55 bytes.
  char line[64];
  for (const headless::ToneRecord& tone : tones) {
    // A negative duration is replaced by the time from the start until now: a start of 1000 with
    // now_ms at 1250 gives 250.
    const int64_t duration = tone.duration_ms >= 0 ? tone.duration_ms : now_ms - tone.start_ms;
    const int length =
        std::snprintf(line, sizeof line, "%lld %d %lld\n", static_cast<long long>(tone.start_ms),
                      tone.freq_hz, static_cast<long long>(duration));
    // A false from put ends the log at once and is passed on to the caller.
    if (!put(std::string_view(line, static_cast<std::size_t>(length)))) return false;
  }
  return true;
}

std::string ToneLogText(const std::vector<headless::ToneRecord>& tones, int64_t now_ms) {
  std::string text;
  FormatToneLog(tones, now_ms, [&](std::string_view line) {
    text += line;
    return true;
  });
  return text;
}

bool WriteToneLog(const std::vector<headless::ToneRecord>& tones, int64_t now_ms,
                  const std::string& path, std::string* error, std::string* in_place) {
  return WriteFileAtomically(
      path,
      [&](std::FILE* file) {
        // Writes line by line, without building the whole log in memory first.
        return FormatToneLog(tones, now_ms, [&](std::string_view line) {
          return std::fwrite(line.data(), 1, line.size(), file) == line.size();
        });
      },
      error, in_place);
}

// Pixels that are given must fill the whole screen at three bytes each; the size is not checked
// here.
bool WriteSnapshotPng(const std::vector<uint8_t>& rgb, const std::string& path, std::string* error,
                      std::string* in_place) {
  // Before the display opens there is no screen: the snapshot is black.
  std::vector<uint8_t> black;
  if (rgb.empty()) {
    black.assign(std::size_t{platform::kScreenWidth} * platform::kScreenHeight * 3, 0);
  }
  const std::vector<uint8_t>& pixels = rgb.empty() ? black : rgb;
  return WriteFileAtomically(
      path,
      [&](std::FILE* file) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = platform::kScreenWidth;
        image.height = platform::kScreenHeight;
        image.format = PNG_FORMAT_RGB;
        // A row stride of 0 tells libpng that the rows are packed without gaps.
        const bool ok = png_image_write_to_stdio(&image, file, 0, pixels.data(), 0, nullptr) != 0;
        png_image_free(&image);
        return ok;
      },
      error, in_place);
}

std::string SpeechLogText(const std::vector<platform::announcements::Announcement>& said) {
  std::string text;
  for (const platform::announcements::Announcement& announcement : said) {
    text += std::to_string(announcement.at_ms);
    text += ' ';
    // One line each, whatever it says.
    for (const char c : announcement.text) text += c == '\n' || c == '\r' ? ' ' : c;
    text += '\n';
  }
  return text;
}

bool WriteTextFile(std::string_view text, const std::string& path, std::string* error,
                   std::string* in_place) {
  return WriteFileAtomically(
      path,
      [&](std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
      },
      error, in_place);
}

}  // namespace script
