/*
 * Rounds numbers and turns them into text. WriteReal scales the value by a power of ten, rounds it
 * once and splits the resulting integer into whole and fractional digits. WriteDecimals trims what
 * WriteReal returns, and PadLeft gives the other writers their field width.
 */
#include "expansion/number_text.h"

#include <cmath>
#include <cstdio>

namespace expansion {

namespace {

constexpr int kMaxExactDecimals = 15;

std::string PadLeft(std::string text, int width) {
  if (width > static_cast<int>(text.size())) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

double RoundHalfAway(double value) { return std::round(value); }

std::string WriteInteger(long long value, int width) {
  return PadLeft(std::to_string(value), width);
}

std::string WriteReal(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  double scale = 1.0;
  for (int i = 0; i < decimals; ++i) scale *= 10.0;
  // Rounding here takes halves away from zero: 2.5 with 0 decimals gives 3, where printf usually
  // gives 2.
  const double scaled = std::round(value * scale);
  // Beyond what a 64-bit integer holds (never on the pages) the C library writes the number.
  if (decimals > kMaxExactDecimals || !std::isfinite(scaled) || std::fabs(scaled) > 9.0e18) {
    char buffer[512];
    // At most 309 digits, a sign, a point and 100 decimals make 411 characters, which fit the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals > 100 ? 100 : decimals, value);
    return PadLeft(buffer, width);
  }
  const long long units = static_cast<long long>(scaled);
  const unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units)
                                                 : static_cast<unsigned long long>(units);
  unsigned long long divisor = 1;
  for (int i = 0; i < decimals; ++i) divisor *= 10;
  std::string text = units < 0 ? "-" : "";
  text += std::to_string(magnitude / divisor);
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % divisor);
    // The remainder has lost its leading zeros: 3.05 with 2 decimals gives 305, then 5, filled up
    // to 05.
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    text += "." + fraction;
  }
  return PadLeft(text, width);
}

std::string WriteDecimals(double value, int decimals) {
  std::string text = WriteReal(value, 0, decimals);
  // Without a point the zeros belong to the number itself: trimming 100 would leave 1.
  if (text.find('.') == std::string::npos) return text;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace expansion
