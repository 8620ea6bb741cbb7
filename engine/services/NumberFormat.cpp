#include "engine/services/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ft {
namespace {

// A decimal number: digits d1 d2 ... with the decimal point after `pointPos` digits, so the
// value is 0.d1d2... * 10^pointPos. No leading or trailing zeros; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;

    bool isZero() const { return digits.empty(); }
};

void trimZeros(Decimal& d) {
    std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.pointPos = 0;
        return;
    }
    d.digits.erase(0, first);
    d.pointPos -= static_cast<int>(first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// The exact decimal value of a finite double. glibc's printf prints exact digits at any
// precision, so we ask for enough significant digits to cover every fraction bit.
// Into `d`, whose memory is reused: the formats below share one kept Decimal, so the HUD's texts,
// made every frame, allocate nothing once it has grown to the longest expansion.
void exactDecimal(double v, Decimal& d) {
    d.negative = std::signbit(v);
    d.digits.clear();
    d.pointPos = 0;
    if (v == 0) return;
    int binExp;
    std::frexp(v, &binExp);
    // Fraction digits needed: one per fraction bit of the 53-bit significand; integer digits:
    // about binExp * log10(2). A few spare digits cover the estimate.
    int fractionDigits = binExp < 53 ? 53 - binExp : 0;
    int integerDigits = static_cast<int>(binExp * 0.30103) + 1;
    int precision = fractionDigits + integerDigits + 3;
    if (precision > 800) precision = 800;
    char buf[900];
    std::snprintf(buf, sizeof buf, "%.*e", precision, std::fabs(v));
    std::string_view text(buf);
    std::size_t e = text.find('e');
    // Trailing zeros are left out as the digits are copied, so a short number stays in the
    // string's own small buffer instead of allocating for the hundreds of zeros printed.
    std::size_t end = text.find_last_not_of("0.", e - 1) + 1;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] != '.') d.digits += text[i];
    d.pointPos = std::atoi(buf + e + 1) + 1;
    trimZeros(d);
}

Decimal& scratchDecimal() {
    thread_local Decimal d;
    return d;
}

// Keeps the first `keep` digits, rounding halves away from zero on the rest.
void roundToDigits(Decimal& d, int keep) {
    if (d.isZero() || keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        trimZeros(d);
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) ++d.digits[i];
        else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    trimZeros(d);
}

void roundToSignificant(Decimal& d, int significant) { roundToDigits(d, significant); }
void roundToPlaces(Decimal& d, int places) { roundToDigits(d, d.pointPos + places); }

// Digit i of the number counted from the first significant digit, zero outside the digit string.
char digitAt(const Decimal& d, int i) { return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0'; }

// Integer digits (none when the value is below 1), then fraction digits if any remain.
std::string fixedText(const Decimal& d, bool leadingZero) {
    std::string out;
    if (d.negative) out += '-';
    if (d.pointPos > 0)
        for (int i = 0; i < d.pointPos; ++i) out += digitAt(d, i);
    else if (leadingZero) out += '0';
    int fraction = static_cast<int>(d.digits.size()) - d.pointPos;
    if (fraction > 0) {
        out += '.';
        for (int i = d.pointPos; i < static_cast<int>(d.digits.size()); ++i) out += digitAt(d, i);
    }
    return out;
}

const char* nonFiniteText(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

namespace {

// The custom patterns: `significant` digits, then `places` decimals, no leading zero, "" for 0.
std::string customPattern(double v, int significant, int places) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    Decimal& d = scratchDecimal();
    exactDecimal(v, d);
    roundToSignificant(d, significant);
    roundToPlaces(d, places);
    if (d.isZero()) return "";
    return fixedText(d, false);
}

}  // namespace

std::string formatPattern2(double v) { return customPattern(v, 15, 2); }

std::string formatPattern0(float v) { return customPattern(v, 7, 0); }

std::string formatFloatDefault(float v) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    Decimal& d = scratchDecimal();
    exactDecimal(v, d);
    roundToSignificant(d, 7);
    if (d.isZero()) return "0";
    int exponent = d.pointPos - 1;
    if (exponent > -5 && exponent < 7) return fixedText(d, true);
    std::string out;
    if (d.negative) out += '-';
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += '.';
        out.append(d.digits, 1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
}

}  // namespace ft
