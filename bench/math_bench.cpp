// The engine's own elementary functions against the C library's float ones, over 1,024 arguments
// of the size the game passes (angles within a few turns; the power over screen ratios). A pair
// of cases per function: BM_Math<Fn>/0 is ours, /1 the library's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/math/Elementary.h"

namespace {

constexpr int kArguments = 1024;

std::vector<float> arguments(float from, float to) {
    std::vector<float> xs(kArguments);
    // Dividing by kArguments - 1 puts both ends in the set: for -20 to 20, i = 0 gives -20 and i =
    // 1023 gives 20. The cast comes first so that the division is done in floats.
    for (int i = 0; i < kArguments; ++i) xs[i] = from + (to - from) * static_cast<float>(i) / (kArguments - 1);
    return xs;
}

// Both functions are template arguments, fixed at compile time, so neither side is called through
// a pointer chosen at run time.
template <float (*Ours)(float), float (*Library)(float)>
void oneArgument(benchmark::State& state, float from, float to) {
    const std::vector<float> xs = arguments(from, to);
    const bool library = state.range(0) != 0;
    for (auto _ : state) {
        float sum = 0;
        for (float x : xs) sum += library ? Library(x) : Ours(x);
        // Marks the sum as used; without it the compiler could drop the loop, since nothing else
        // reads the result.
        benchmark::DoNotOptimize(sum);
    }
    // Counts calls rather than passes, so 10 iterations report 10,240 items and the rate shown is
    // per function call.
    state.SetItemsProcessed(state.iterations() * kArguments);
}

// Walks both ranges in step, pairing xs[i] with ys[i]: 1,024 pairs along a line, not every
// combination.
template <float (*Ours)(float, float), float (*Library)(float, float)>
void twoArguments(benchmark::State& state, float from, float to, float secondFrom, float secondTo) {
    const std::vector<float> xs = arguments(from, to), ys = arguments(secondFrom, secondTo);
    const bool library = state.range(0) != 0;
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kArguments; ++i) sum += library ? Library(xs[i], ys[i]) : Ours(xs[i], ys[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kArguments);
}

// Wrappers with one exact signature each, as the template parameters require; the float argument
// selects the float overload of the std function.
float librarySin(float x) { return std::sin(x); }
float libraryCos(float x) { return std::cos(x); }
float libraryTan(float x) { return std::tan(x); }
float libraryAtan(float x) { return std::atan(x); }
float libraryAcos(float x) { return std::acos(x); }
float libraryAtan2(float y, float x) { return std::atan2(y, x); }
float libraryPow(float x, float y) { return std::pow(x, y); }
float libraryHypot(float x, float y) { return std::hypot(x, y); }

void BM_MathSin(benchmark::State& s) { oneArgument<ft::sin, librarySin>(s, -20, 20); }
void BM_MathCos(benchmark::State& s) { oneArgument<ft::cos, libraryCos>(s, -20, 20); }
// Stays inside pi / 2, about 1.571, so no argument crosses a pole of the tangent.
void BM_MathTan(benchmark::State& s) { oneArgument<ft::tan, libraryTan>(s, -1.5f, 1.5f); }
void BM_MathAtan(benchmark::State& s) { oneArgument<ft::atan, libraryAtan>(s, -10, 10); }
// Covers the whole domain of acos, both ends included; anything wider would give NaN.
void BM_MathAcos(benchmark::State& s) { oneArgument<ft::acos, libraryAcos>(s, -1, 1); }
// The pairs run from (-3, -2) to (3, 4): x changes sign at y = -1 and y at x = 1, so three of the
// four quadrants are met.
void BM_MathAtan2(benchmark::State& s) { twoArguments<ft::atan2, libraryAtan2>(s, -3, 3, -2, 4); }
// The base stays positive, so fractional exponents have real results; the pairs run from 0.3 to
// the power 0 up to 3 to the power 1.
void BM_MathPow(benchmark::State& s) { twoArguments<ft::pow, libraryPow>(s, 0.3f, 3, 0, 1); }
void BM_MathHypot(benchmark::State& s) { twoArguments<ft::hypot, libraryHypot>(s, -50, 50, -30, 70); }

}  // namespace

// Each Arg is the value state.range(0) returns, so every function needs both to give a pair to
// compare.
BENCHMARK(BM_MathSin)->Arg(0)->Arg(1);
BENCHMARK(BM_MathCos)->Arg(0)->Arg(1);
BENCHMARK(BM_MathTan)->Arg(0)->Arg(1);
BENCHMARK(BM_MathAtan)->Arg(0)->Arg(1);
BENCHMARK(BM_MathAcos)->Arg(0)->Arg(1);
BENCHMARK(BM_MathAtan2)->Arg(0)->Arg(1);
BENCHMARK(BM_MathPow)->Arg(0)->Arg(1);
BENCHMARK(BM_MathHypot)->Arg(0)->Arg(1);
