// Numbers as the pages write them: right-aligned in a field of a given width (padded with blanks
// on the left, never cut), reals rounded to a given number of decimals, halves away from zero.
#pragma once

#include <string>

namespace expansion {

// The nearest whole number, halves away from zero.
double RoundHalfAway(double value);
// An integer right-aligned in `width` characters.
std::string WriteInteger(long long value, int width);
// A real rounded to `decimals` decimals (no decimal point for 0) and right-aligned in `width`
// characters; width 0 means no padding.
std::string WriteReal(double value, int width, int decimals);
// A real rounded to at most `decimals` decimals and written with the decimals it has: trailing
// zeros after the point are dropped, and the point with them for a whole number.
std::string WriteDecimals(double value, int decimals);

}  // namespace expansion
