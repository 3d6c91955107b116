// The desktop device starts SDL's video with a few environment variables changed for the while
// (the locale, where no session bus can be found the bus address); opening the window, in SDL's
// dummy video driver (asked for by name), leaves the program's environment as it was.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "devices/sdl/sdl_device.h"
#include "ui/platform/services.h"

namespace sdl {
namespace {

std::optional<std::string> Value(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
}

void Set(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

TEST(SdlDevice, OpeningTheWindowLeavesTheEnvironmentAsItWas) {
  constexpr const char* kNames[] = {"LC_ALL", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                                    "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"};
  std::optional<std::string> saved[std::size(kNames)];
  for (size_t i = 0; i < std::size(kNames); ++i) saved[i] = Value(kNames[i]);
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ::unsetenv("XDG_RUNTIME_DIR");  // no session bus at its usual place

  const std::optional<std::string> kUnset;
  struct Case {
    std::optional<std::string> lc_all, bus;
  } cases[] = {
      {kUnset, kUnset},
      {"C.UTF-8", kUnset},
      {kUnset, "unix:path=/nonexistent/bus"},
      {"de_DE.UTF-8", "unix:path=/nonexistent/bus"},
  };
  for (const Case& c : cases) {
    Set("LC_ALL", c.lc_all);
    Set("DBUS_SESSION_BUS_ADDRESS", c.bus);
    auto frame = std::make_unique<platform::Frame>();
    SdlDevice device;
    platform::InstallDevice(&device);
    ASSERT_TRUE(device.OpenDisplay(frame.get())) << SDL_GetError();
    EXPECT_EQ(Value("LC_ALL"), c.lc_all) << c.lc_all.value_or("(not set)");
    EXPECT_EQ(Value("DBUS_SESSION_BUS_ADDRESS"), c.bus) << c.bus.value_or("(not set)");
    device.CloseDisplay();
    platform::InstallDevice(nullptr);
  }
  for (size_t i = 0; i < std::size(kNames); ++i) Set(kNames[i], saved[i]);
}

}  // namespace
}  // namespace sdl
