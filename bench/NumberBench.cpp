// Number arithmetic and text form: the per-block payment path adds and
// multiplies, the top bar prints money every time it changes.
#include "core/Number.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>

namespace {

using stratum::Number;

// Mixed magnitudes, so equal, near and far powers all occur.
const std::array<Number, 8>& Operands() {
    // Built on the first call and shared afterwards. Each benchmark fetches it before its loop, so
    // construction is not timed.
    static const std::array<Number, 8> operands = {
        Number(42),           Number(1234),       Number(999999),      Number(123456789),
        Number(250.0f, 4),    Number(500.0f, 10), Number(1.0f, 21),    Number(333.3f, 2),
    };
    return operands;
}

void BM_Add(benchmark::State& state) {
    const auto& operands = Operands();
    std::size_t i = 0;
    for (auto _ : state) {
        // The offset of 3 pairs each operand with a different one and wraps round: i = 0 adds 42
        // and 123456789, i = 6 adds the power 21 entry and 1234.
        const Number sum = operands[i % 8] + operands[(i + 3) % 8];
        benchmark::DoNotOptimize(sum);
        ++i;
    }
}
BENCHMARK(BM_Add);

void BM_Multiply(benchmark::State& state) {
    const auto& operands = Operands();
    const std::array<float, 4> factors = {1.5f, 0.1f, 3.7f, 12.0f};
    std::size_t i = 0;
    for (auto _ : state) {
        // Since 4 divides 8, an operand keeps the same factor on each pass: entries 0 and 4 are
        // both multiplied by 1.5.
        const Number product = operands[i % 8] * factors[i % 4];
        benchmark::DoNotOptimize(product);
        ++i;
    }
}
BENCHMARK(BM_Multiply);

void BM_Divide(benchmark::State& state) {
    const auto& operands = Operands();
    std::size_t i = 0;
    for (auto _ : state) {
        // The offset of 5 keeps an operand from being divided by itself; i = 3 divides 123456789
        // by 42.
        const Number quotient = operands[i % 8] / operands[(i + 5) % 8];
        benchmark::DoNotOptimize(quotient);
        ++i;
    }
}
BENCHMARK(BM_Divide);

void BM_ToString(benchmark::State& state) {
    const auto& operands = Operands();
    std::size_t i = 0;
    for (auto _ : state) {
        // The string is created and destroyed inside the loop, so both are part of the time.
        std::string text = operands[i % 8].ToString();
        benchmark::DoNotOptimize(text);
        ++i;
    }
}
BENCHMARK(BM_ToString);

}  // namespace
