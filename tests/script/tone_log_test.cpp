// The tone log's text, as the `tones` file holds it: one line a tone, "start_ms frequency_hz
// duration_ms", with a tone still sounding counted until now.
#include <gtest/gtest.h>

#include <climits>
#include <string_view>

#include "devices/headless/headless_device.h"
#include "script/script_files.h"

namespace {

TEST(ToneLogText, OneLineATimesBeyondThirtyTwoBitsAndASoundingToneLastsUntilNow) {
  headless::HeadlessDevice device;
  device.Wait(10);
  device.ToneStart(1000);
  device.Wait(15);
  device.ToneStop();
  // Two long waits put the clock past what 32 bits hold.
  device.Wait(INT_MAX);
  device.Wait(INT_MAX);
  device.ToneStart(500);
  device.Wait(7);
  EXPECT_EQ(script::ToneLogText(device.Tones(), device.Millis()), "10 1000 15\n4294967319 500 7\n");

  // A writer that cannot take a line stops the log there.
  int lines = 0;
  EXPECT_FALSE(script::FormatToneLog(device.Tones(), device.Millis(),
                                     [&lines](std::string_view) { return ++lines > 1; }));
  EXPECT_EQ(lines, 1);
}

}  // namespace
