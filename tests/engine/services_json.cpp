/*
 * Checks the JSON writer and its string quoting against exact output text. Calls on a JsonWriter
 * chain and append to one document, with commas and nesting handled by the writer. Calls that
 * would break the structure throw logic_error, and complete tells whether the document is
 * finished.
 */
#include "engine/services/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace ft {
namespace {

TEST(JsonWriter, NestsObjectsAndArraysWithCommasInTheRightPlaces) {
    JsonWriter w;
    w.beginObject();
    w.key("a").value(1);
    // The empty object and array check that a container closed without content still counts as an
    // element, so a comma goes between them and none inside.
    w.key("list").beginArray().value(true).value(false).null().beginObject().endObject().beginArray().endArray();
    w.endArray();
    w.key("inner").beginObject().key("x").value("y").endObject();
    w.key("z").value(std::uint64_t{7});
    w.endObject();
    EXPECT_EQ(w.str(), R"({"a":1,"list":[true,false,null,{},[]],"inner":{"x":"y"},"z":7})");
    EXPECT_TRUE(w.complete());
}

TEST(JsonWriter, WritesNumbersShortestAndNonFiniteAsNull) {
    struct Case {
        std::string expected;
        // A plain function pointer is enough because the lambdas capture nothing. Each keeps the
        // argument's exact type, which decides how value formats it.
        void (*write)(JsonWriter&);
    };
    // A float is shortened at its own precision: widened to double first, 0.1f would print as
    // 0.10000000149011612. The 64-bit limits have to come out digit for digit, which a detour
    // through double would not allow. NaN and the infinities have no JSON form, hence null.
    const Case cases[] = {
        {"0.1", [](JsonWriter& w) { w.value(0.1f); }},
        {"0.1", [](JsonWriter& w) { w.value(0.1); }},
        {"130", [](JsonWriter& w) { w.value(130.0f); }},
        {"-0", [](JsonWriter& w) { w.value(-0.0f); }},
        {"1e+21", [](JsonWriter& w) { w.value(1e21); }},
        {"3.4028235e+38", [](JsonWriter& w) { w.value(std::numeric_limits<float>::max()); }},
        {"null", [](JsonWriter& w) { w.value(std::numeric_limits<double>::quiet_NaN()); }},
        {"null", [](JsonWriter& w) { w.value(std::numeric_limits<float>::infinity()); }},
        {"null", [](JsonWriter& w) { w.value(-std::numeric_limits<double>::infinity()); }},
        {"-9223372036854775808", [](JsonWriter& w) { w.value(std::numeric_limits<std::int64_t>::min()); }},
        {"18446744073709551615", [](JsonWriter& w) { w.value(std::numeric_limits<std::uint64_t>::max()); }},
        {"-3", [](JsonWriter& w) { w.value(short{-3}); }},
    };
    for (const Case& c : cases) {
        JsonWriter w;
        c.write(w);
        EXPECT_EQ(w.str(), c.expected);
    }
}

TEST(JsonQuote, EscapesWhatJsonRequiresAndKeepsValidUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
        {std::string("nul\0x\x1f", 6), R"("nul\u0000x\u001f")"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x95", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x95\""},
        {"bad \xff byte", R"("bad \ufffd byte")"},
        {"cut \xe2\x82", R"("cut \ufffd\ufffd")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(jsonQuote(text), expected) << text;
}

TEST(JsonWriter, RejectsMisuse) {
    // In turn: a value in an object without a key, a closing call of the wrong kind, a key inside
    // an array, a key left without its value, and a second value at top level.
    EXPECT_THROW(JsonWriter().beginObject().value(1), std::logic_error);
    EXPECT_THROW(JsonWriter().beginObject().endArray(), std::logic_error);
    EXPECT_THROW(JsonWriter().beginArray().key("k"), std::logic_error);
    EXPECT_THROW(JsonWriter().beginObject().key("k").endObject(), std::logic_error);
    EXPECT_THROW(JsonWriter().value(1).value(2), std::logic_error);
    // An open array is merely unfinished: complete returns false and nothing is thrown.
    EXPECT_FALSE(JsonWriter().beginArray().complete());
}

}  // namespace
}  // namespace ft
