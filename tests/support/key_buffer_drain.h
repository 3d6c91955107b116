// Every code byte the platform's key buffer holds, taken in order: for tests that put keys on a
// device's clock and look at what arrived.
#pragma once

#include <vector>

#include "ui/platform/key_buffer.h"

namespace testing_support {

inline std::vector<int> DrainKeyBuffer() {
  std::vector<int> codes;
  for (int code = platform::Keys().Take(); code >= 0; code = platform::Keys().Take()) {
    codes.push_back(code);
  }
  return codes;
}

}  // namespace testing_support
