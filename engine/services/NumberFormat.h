#pragma once
// Number-to-text formats the game's labels use. Invariant culture: a point as the decimal
// separator and a hyphen-minus as the sign; NaN and infinities write "NaN", "Infinity", "-Infinity".
// All rounding is done on the exact decimal value of the binary number, halves away from zero.
#include <string>

namespace ft {

// The custom pattern "##.##": reduce to 15 significant digits, round to two decimals, write no
// leading zero, no grouping and no trailing fraction zeros; a value that rounds to 0 gives "".
// 50 -> "50", 0.5 -> ".5", 1.234 -> "1.23", 12.345 -> "12.35", 0 -> "".
std::string formatPattern2(double v);

// The custom pattern "##.": reduce the float to 7 significant digits, round to an integer,
// no separator; a value that rounds to 0 gives "". 170 -> "170", 2.5 -> "3", 0.4 -> "".
std::string formatPattern0(float v);

// The general text of a 32-bit float with up to 7 significant digits: fixed notation while the
// decimal exponent is in -5..6, else "d.ddddddE+XX". 12.5 -> "12.5", 12345678 -> "1.234568E+07".
std::string formatFloatDefault(float v);

}  // namespace ft
