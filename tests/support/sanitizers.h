// Whether this test program is built with AddressSanitizer (the sanitized copies of the suites,
// tests/sanitized, whose thermo-script is thermo-script-asan). There the resident size of a
// process counts the sanitizer's shadow memory and the freed blocks it holds back to catch uses
// after free, some hundred megabytes that are not the program's; tests that measure memory skip
// their measure there, giving kMemoryNotMeasured as the reason.
#pragma once

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif
#else
inline constexpr bool kUnderSanitizer = false;
#endif

inline constexpr const char* kMemoryNotMeasured =
    "under AddressSanitizer the resident size is mostly the sanitizer's own (shadow memory, freed "
    "blocks held back), so it says nothing about the program's memory";

}  // namespace testing_support
