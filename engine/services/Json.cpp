/*
 * Builds JSON text by appending to one string while a stack of open objects and arrays checks the
 * order of calls. Scalars and containers alike pass through beforeValue, which writes an array's
 * comma or uses up an object's key; key() writes the commas between object members. One comma flag
 * serves all nesting levels: opening a container clears it and closing one sets it, because the
 * closed container is itself an element of its parent. Strings are escaped and checked as UTF-8
 * before they are appended.
 */
#include "engine/services/Json.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace ft {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) return 1;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // Lead bytes 0xC0 and 0xC1 could only start overlong forms of ASCII, and 0x80 to 0xBF are
    // continuation bytes, so they all fall through to 0.
    if (b >= 0xC2 && b <= 0xDF) len = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;  // no overlong forms
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else return 0;
    // Must come before the reads below, which would otherwise run past the end. E2 82 AC gives 3,
    // but E2 82 at the end of the text gives 0.
    if (i + len > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return len;
}

// A template so that a float is not widened first: 0.1f gives "0.1", where the same value as a
// double would need many more digits.
template <typename Float>
std::string shortestNumber(Float x) {
    if (!std::isfinite(x)) return "null";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string jsonQuote(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Each continue goes on with the for loop, which has no step of its own, so every branch
        // must advance i itself.
        switch (c) {
            case '"':
                out += "\\\"";
                ++i;
                continue;
            case '\\':
                out += "\\\\";
                ++i;
                continue;
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            case '\b':
                out += "\\b";
                ++i;
                continue;
            case '\f':
                out += "\\f";
                ++i;
                continue;
            default: break;
        }
        if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
            ++i;
            continue;
        }
        std::size_t len = utf8SequenceLength(text, i);
        if (len == 0) {
            out += "\\ufffd";
            ++i;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    out += '"';
    return out;
}

// Runs before any text of a value is appended, so a misplaced value throws and leaves the output
// unchanged.
void JsonWriter::beforeValue() {
    if (stack_.empty()) {
        if (wroteTopLevel_) throw std::logic_error("JsonWriter: a second top-level value");
        wroteTopLevel_ = true;
        return;
    }
    if (stack_.back() == Frame::Object) {
        if (!haveKey_) throw std::logic_error("JsonWriter: object value without a key");
        // The key is used up before a nested container is pushed, so haveKey_ refers to the
        // innermost object.
        haveKey_ = false;
        return;
    }
    if (needComma_) out_ += ',';
    needComma_ = true;
}

void JsonWriter::raw(std::string_view text) {
    beforeValue();
    out_.append(text);
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_ += '{';
    // Pushed after beforeValue, which has to judge the parent's frame and not the new one.
    stack_.push_back(Frame::Object);
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    // A pending key is refused too, since closing here would give {"a":}.
    if (stack_.empty() || stack_.back() != Frame::Object || haveKey_)
        throw std::logic_error("JsonWriter: endObject does not match");
    out_ += '}';
    stack_.pop_back();
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out_ += '[';
    stack_.push_back(Frame::Array);
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    // No pending key can exist here, because key() throws inside an array.
    if (stack_.empty() || stack_.back() != Frame::Array) throw std::logic_error("JsonWriter: endArray does not match");
    out_ += ']';
    stack_.pop_back();
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    if (stack_.empty() || stack_.back() != Frame::Object || haveKey_)
        throw std::logic_error("JsonWriter: key outside an object or twice in a row");
    if (needComma_) out_ += ',';
    out_ += jsonQuote(name);
    out_ += ':';
    haveKey_ = true;
    // Meant for the next key, not for this key's value: beforeValue ignores the flag inside an
    // object.
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    raw(jsonQuote(text));
    return *this;
}
JsonWriter& JsonWriter::value(bool b) {
    raw(b ? "true" : "false");
    return *this;
}
JsonWriter& JsonWriter::value(std::int64_t n) {
    raw(std::to_string(n));
    return *this;
}
JsonWriter& JsonWriter::value(std::uint64_t n) {
    raw(std::to_string(n));
    return *this;
}
JsonWriter& JsonWriter::value(float x) {
    raw(shortestNumber(x));
    return *this;
}
JsonWriter& JsonWriter::value(double x) {
    raw(shortestNumber(x));
    return *this;
}
JsonWriter& JsonWriter::null() {
    raw("null");
    return *this;
}

}  // namespace ft
