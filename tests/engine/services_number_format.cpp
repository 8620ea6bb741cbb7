/*
 * Pins the exact text of three number formatters: formatPattern2 for doubles, formatPattern0 and
 * formatFloatDefault for floats. Each test walks a table of value and text pairs and streams the
 * value into a failed check, so the broken row can be told. The two patterns give empty text for
 * whatever rounds to zero, where the default form writes "0".
 */
#include "engine/services/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace ft {
namespace {

// Rounding runs in two stages: first to 15 significant digits, then to two decimals with halves
// going away from zero. So 1.005, stored just below the half, becomes 1.00500000000000 and then
// "1.01". Trailing zeros are dropped, and so is a lone zero before the point.
TEST(NumberFormat, Pattern2) {
    const std::pair<double, const char*> cases[] = {
        {50, "50"},
        {0.5, ".5"},
        {0, ""},
        {-0.0, ""},
        {0.004, ""},
        {-0.004, ""},
        {0.005, ".01"},
        {1.234, "1.23"},
        {1.5, "1.5"},
        {1.10, "1.1"},
        {999.999, "1000"},
        {12.345, "12.35"},  // binary value is just below the half; 15 digits make it a half
        {1.005, "1.01"},
        {2.675, "2.68"},
        {0.125, ".13"},  // an exact half goes away from zero
        {-1.5, "-1.5"},
        {-12.345, "-12.35"},
        {1234.0 / 1000.0, "1.23"},
        {999999.0 / 1000.0, "1000"},
        {25.0, "25"},
        {99.99999999, "100"},
        {1000000000000005.0, "1000000000000010"},  // the 15-digit reduction rounds the half up
        {123456789012345678.0, "123456789012346000"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(formatPattern2(v), expected) << v;
}

// A value such as 1234.5 fits in seven digits unchanged, so its half is still there to round up to
// 1235.
TEST(NumberFormat, Pattern0) {
    const std::pair<float, const char*> cases[] = {
        {100, "100"},
        {170, "170"},
        {0, ""},
        {0.4f, ""},
        {0.5f, "1"},
        {2.5f, "3"},
        {-2.5f, "-3"},
        {-0.4f, ""},
        {1234.5f, "1235"},
        {240.49f, "240"},
        {16777215.0f, "16777220"},  // reduced to 7 digits first
        {std::numeric_limits<float>::max(), "340282300000000000000000000000000000000"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(formatPattern0(v), expected) << v;
}

// Seven significant digits, in plain form from 0.0001 up to below 10000000 and with an exponent
// outside that range, zero excepted. The exponent carries a sign and at least two digits.
TEST(NumberFormat, FloatDefault) {
    const std::pair<float, const char*> cases[] = {
        {100, "100"},
        {2000, "2000"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.3333333"},
        {1234567, "1234567"},
        {9999999, "9999999"},
        {12345678, "1.234568E+07"},
        {10000000, "1E+07"},
        {16777216, "1.677722E+07"},
        {1234567.5f, "1234568"},  // exact half goes away from zero
        {-3, "-3"},
        {0, "0"},
        {-0.0f, "0"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.000123456f, "0.000123456"},
        {-0.00001234f, "-1.234E-05"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(formatFloatDefault(v), expected) << v;
}

}  // namespace
}  // namespace ft
