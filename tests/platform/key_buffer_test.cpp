// The key buffer: 16 keys, an extended key counting once, the newest dropped when full, order
// kept.
#include "ui/platform/key_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/platform/key_codes.h"

namespace platform {
namespace {

std::vector<int> Drain(KeyBuffer& fifo) {
  std::vector<int> codes;
  while (fifo.Waiting()) codes.push_back(fifo.Take());
  return codes;
}

TEST(KeyBuffer, HoldsSixteenKeysCountingExtendedKeysOnce) {
  KeyBuffer fifo;
  std::vector<int> expected;
  for (int i = 0; i < KeyBuffer::kCapacity; ++i) {
    const bool extended = i % 2 == 1;
    EXPECT_TRUE(fifo.Push(DosKey{extended, static_cast<uint8_t>(60 + i)}));
    if (extended) expected.push_back(0);
    expected.push_back(60 + i);
  }
  // Full: the newest key is dropped, the waiting ones are kept in order.
  EXPECT_FALSE(fifo.Push(DosKey{false, 'x'}));
  EXPECT_FALSE(fifo.Push(DosKey{true, keys::kUp}));
  EXPECT_EQ(Drain(fifo), expected);
  EXPECT_EQ(fifo.Take(), -1);
}

TEST(KeyBuffer, TakingAnExtendedKeyFreesItsPlaceAndKeepsItsScanCode) {
  KeyBuffer fifo;
  fifo.Push(DosKey{true, keys::kDown});
  for (int i = 1; i < KeyBuffer::kCapacity; ++i) fifo.Push(DosKey{false, 'a'});
  EXPECT_EQ(fifo.Take(), 0);
  // The scan code still waits, yet there is room for one more key.
  EXPECT_TRUE(fifo.Waiting());
  EXPECT_TRUE(fifo.Push(DosKey{false, 'z'}));
  EXPECT_FALSE(fifo.Push(DosKey{false, 'q'}));
  EXPECT_EQ(fifo.Take(), keys::kDown);
  std::vector<int> rest = Drain(fifo);
  ASSERT_EQ(rest.size(), 16u);
  EXPECT_EQ(rest.back(), 'z');
}

TEST(KeyBuffer, KeepsOrderAcrossManyFillsAndDrains) {
  KeyBuffer fifo;
  int next_in = 0, next_out = 0;
  for (int round = 0; round < 10; ++round) {
    // Uneven batches walk the ring's start around its whole length.
    for (int i = 0; i < 5 + round % 7; ++i)
      fifo.Push(DosKey{false, static_cast<uint8_t>(next_in++ % 200)});
    while (fifo.Waiting()) ASSERT_EQ(fifo.Take(), next_out++ % 200);
  }
  EXPECT_EQ(next_in, next_out);
}

}  // namespace
}  // namespace platform
