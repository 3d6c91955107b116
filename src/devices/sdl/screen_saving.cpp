/*
 * Turns one frame into a PNG held in memory and writes it, along with the current CSV data if
 * there is any, to new files. SaveScreenFiles drives the rest: it takes a single time stem, asks
 * UserFolder for each folder and hands finished bytes to WriteNewFile. Failure travels back as an
 * empty string, with WriteNewFile's reason in the error string. The picture and the data succeed
 * or fail independently, and one announcement reports on both.
 */
#include "devices/sdl/screen_saving.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "devices/colour_sets.h"
#include "ui/platform/announcements.h"
#include "ui/platform/screen_data.h"

namespace sdl {

namespace {

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// thermo-20270104-221500: the local time of the save.
std::string TimeStem() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stem[40];
  std::strftime(stem, sizeof stem, "thermo-%Y%m%d-%H%M%S", &local);
  return stem;
}

// Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path comes back.
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

std::string UserFolder(const char* kind) {
  const std::string command = std::string("xdg-user-dir ") + kind + " 2>/dev/null";
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[4096] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    std::string folder = read ? line : "";
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
    // A command that prints nothing leaves the folder empty, which IsDirectory refuses, so the
    // home folder is tried next.
    if (IsDirectory(folder)) return folder;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && IsDirectory(home)) return home;
  return ".";
}

std::string WriteNewFile(const std::string& folder, const std::string& stem,
                         const std::string& extension, const std::string& bytes,
                         std::string* error) {
  constexpr int kMostTries = 1000;
  for (int n = 1; n <= kMostTries; ++n) {
    // Two saves within one second share a stem: the second finds the plain name taken and goes on
    // to n = 2, which puts "-2" before the extension.
    const std::string path =
        folder + "/" + stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
    // Exclusive creation: an existing file, or a link in its place, is never written through.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a taken name is worth another number; other errors, such as a missing folder, end the
    // search at once.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      *error = path + ": " + std::strerror(errno);
      return {};
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      // A write may take fewer bytes than asked, so each round goes on from what is already done.
      const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    // Closing can report a write error that was held back until then, so it counts towards success
    // too.
    const bool closed = ::close(fd) == 0;
    if (done != bytes.size() || !closed) {
      *error = path + ": " + std::strerror(errno != 0 ? errno : EIO);
      ::unlink(path.c_str());  // never a half-written file
      return {};
    }
    return path;
  }
  *error = folder + ": no free name for " + stem + extension;
  return {};
}

std::string PngOfFrame(const platform::Frame& frame) {
  const auto& colours = devices::ShownColours(frame);
  std::vector<uint8_t> rgb;
  rgb.reserve(frame.pixels.size() * 3);
  for (const uint8_t index : frame.pixels) {
    // The mask keeps the low four bits, so the lookup stays within 0 to 15: a pixel of 18 takes
    // colour 2.
    const platform::Rgb& c = colours[index & 15];
    rgb.insert(rgb.end(), {c.r, c.g, c.b});
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = platform::kScreenWidth;
  image.height = platform::kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer given, this call only works out the size the PNG needs; the second call writes
  // it. The row stride of 0 means rows packed without padding, as rgb is filled.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  std::string png(size, '\0');
  const bool ok =
      png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!ok) return {};
  png.resize(size);
  return png;
}

void SaveScreenFiles(const platform::Frame& frame) {
  const std::string stem = TimeStem();
  std::string said;
  std::string error;
  const std::string png = PngOfFrame(frame);
  const std::string picture =
      png.empty() ? std::string() : WriteNewFile(UserFolder("PICTURES"), stem, ".png", png, &error);
  if (!picture.empty()) {
    std::printf("thermo: saved the picture in %s\n", picture.c_str());
    said = "Picture saved as " + BaseName(picture) + ".";
  } else {
    // The error is still empty when PngOfFrame failed, because WriteNewFile was then never called.
    std::fprintf(stderr, "thermo: cannot save the picture: %s\n",
                 error.empty() ? "no PNG made" : error.c_str());
    said = "The picture could not be saved.";
  }
  if (platform::data::HasCsv()) {
    // A reason left by the picture must not be taken for the data's.
    error.clear();
    const std::string data =
        WriteNewFile(UserFolder("DOCUMENTS"), stem, ".csv", platform::data::CurrentCsv(), &error);
    if (!data.empty()) {
      std::printf("thermo: saved the data in %s\n", data.c_str());
      said += " Data saved as " + BaseName(data) + ".";
    } else {
      std::fprintf(stderr, "thermo: cannot save the data: %s\n", error.c_str());
      said += " The data could not be saved.";
    }
  }
  std::fflush(stdout);
  platform::announcements::Say(said);
}

}  // namespace sdl
