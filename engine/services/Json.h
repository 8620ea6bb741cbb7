#pragma once
// A small streaming JSON writer: the event log and the state dump build their text with it.
// Calls must nest correctly (key before each value inside an object); misuse throws std::logic_error.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ft {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // Names the next value inside an object.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(bool b);
    JsonWriter& value(std::int64_t n);
    JsonWriter& value(std::uint64_t n);
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonWriter& value(T n) {
        if constexpr (std::is_signed_v<T>) return value(static_cast<std::int64_t>(n));
        else return value(static_cast<std::uint64_t>(n));
    }
    // Shortest text that reads back to the same float / double; NaN and infinities become null.
    JsonWriter& value(float x);
    JsonWriter& value(double x);
    JsonWriter& null();

    // The text so far; complete once every object and array is closed.
    const std::string& str() const { return out_; }
    bool complete() const { return stack_.empty() && wroteTopLevel_; }

private:
    enum class Frame { Object, Array };
    void beforeValue();
    void raw(std::string_view text);

    std::string out_;
    std::vector<Frame> stack_;
    bool needComma_ = false;
    bool haveKey_ = false;
    bool wroteTopLevel_ = false;
};

// `text` as a quoted JSON string: quotes, backslashes and control characters escaped,
// bytes that are not valid UTF-8 replaced by U+FFFD so the output is always valid JSON.
std::string jsonQuote(std::string_view text);

}  // namespace ft
