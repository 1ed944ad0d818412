// ns per add, subtract, multiply and divide of the decimal library on random 18-digit
// operands, next to GCC's _Decimal128 and the plain byte-wise version on the same values,
// with the ratios printed as a table after the run. The ratio to _Decimal128 comes from
// alternating slices of one run (op/alternating), so that it does not move with the load of
// a shared machine; the separate runs give each side's ns on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "accessory/decimal/decimal.h"
#include "bench/decimal/d128_ops.h"
#include "bench/decimal/plain_decimal.h"

namespace {

constexpr int OPERANDS = 1024;  // a power of two

struct Operands {
    std::vector<Decimal> left, right, result;
    std::vector<D128> left128, right128, result128;
};

// Normal-form operands with 18 random digits, random signs and exponents within a few powers
// of ten of 1, so that no result overflows and sums keep most of both operands.
const Operands& operands() {
    static const Operands values = [] {
        Operands v;
        std::mt19937_64 random(42);
        for (int n = 0; n < 2 * OPERANDS; ++n) {
            uint8_t digits[18];
            for (uint8_t& d : digits) d = uint8_t(random() % 10);
            if (digits[0] == 0) digits[0] = uint8_t(1 + random() % 9);
            const int exponent = 60 + int(random() % 9);
            const bool negative = random() % 2;
            Decimal x;
            x.sign_exp = uint8_t((negative ? DEC_SIGN : 0) | exponent);
            for (int i = 0; i < 9; ++i)
                x.digits[8 - i] = uint8_t(digits[2 * i] << 4 | digits[2 * i + 1]);
            D128 y;
            d128_from_digits(&y, digits, exponent - DEC_BIAS, negative);
            (n % 2 ? v.right : v.left).push_back(x);
            (n % 2 ? v.right128 : v.left128).push_back(y);
        }
        v.result.resize(OPERANDS);
        v.result128.resize(OPERANDS);
        return v;
    }();
    return values;
}

using DecOp = void (*)(Decimal*, const Decimal*, const Decimal*);
using D128Op = void (*)(D128*, const D128*, const D128*);

void bench_decimal(benchmark::State& state, DecOp op) {
    Operands& v = const_cast<Operands&>(operands());
    unsigned i = 0;
    for (auto _ : state) {
        op(&v.result[i], &v.right[i], &v.left[i]);
        benchmark::DoNotOptimize(v.result[i]);
        i = (i + 1) & (OPERANDS - 1);
    }
}

void bench_d128(benchmark::State& state, D128Op op) {
    Operands& v = const_cast<Operands&>(operands());
    unsigned i = 0;
    for (auto _ : state) {
        op(&v.result128[i], &v.right128[i], &v.left128[i]);
        benchmark::DoNotOptimize(v.result128[i]);
        i = (i + 1) & (OPERANDS - 1);
    }
}

// The median of a sample (reordered).
double median(std::vector<double>& sample) {
    std::nth_element(sample.begin(), sample.begin() + sample.size() / 2, sample.end());
    return sample[sample.size() / 2];
}

// The library and _Decimal128 in alternating slices over the same operands, many slice pairs
// in one run: the counters are the median ns per operation of each side's slices and the
// median of the pairs' ratios, so that a spell of load falls on both sides of a pair alike.
void bench_alternating(benchmark::State& state, DecOp library, D128Op d128) {
    using Clock = std::chrono::steady_clock;
    constexpr int SLICE = 256;  // operations a slice
    constexpr int PAIRS = 4001;
    Operands& v = const_cast<Operands&>(operands());
    std::vector<double> library_ns, d128_ns, ratios;
    for (auto _ : state) {
        library_ns.clear();
        d128_ns.clear();
        ratios.clear();
        for (int pair = 0; pair < PAIRS; ++pair) {
            const unsigned first = unsigned(pair * SLICE) & (OPERANDS - 1);
            const Clock::time_point start = Clock::now();
            for (unsigned i = first; i < first + SLICE; ++i) {
                library(&v.result[i], &v.right[i], &v.left[i]);
                benchmark::DoNotOptimize(v.result[i]);
            }
            const Clock::time_point middle = Clock::now();
            for (unsigned i = first; i < first + SLICE; ++i) {
                d128(&v.result128[i], &v.right128[i], &v.left128[i]);
                benchmark::DoNotOptimize(v.result128[i]);
            }
            const Clock::time_point end = Clock::now();
            const double ours = std::chrono::duration<double, std::nano>(middle - start).count();
            const double theirs = std::chrono::duration<double, std::nano>(end - middle).count();
            library_ns.push_back(ours / SLICE);
            d128_ns.push_back(theirs / SLICE);
            ratios.push_back(ours / theirs);
        }
    }
    state.counters["library_ns"] = median(library_ns);
    state.counters["d128_ns"] = median(d128_ns);
    state.counters["ratio"] = median(ratios);
}

struct OpRow {
    const char* name;
    DecOp library;
    D128Op d128;
    DecOp plain;
    double target_vs_d128;  // library / _Decimal128 at most
};

const OpRow rows[] = {
    {"add", dec_add, d128_add, plain_dec_add, 0.8},
    {"sub", dec_sub, d128_sub, plain_dec_sub, 0.8},
    {"mul", dec_mul, d128_mul, plain_dec_mul, 0.6},
    {"div", dec_div, d128_div, plain_dec_div, 0.7},
};
constexpr double TARGET_VS_PLAIN = 3.0;  // plain / library at least

// Prints the runs as usual and keeps each one's ns per operation for the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median")
                ns_[run.run_name.function_name] = run.GetAdjustedRealTime();
            const auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end()) ns_[run.run_name.function_name] = ratio->second;
        }
    }

    void print_ratios() const {
        std::printf("\n%-4s %10s %12s %10s %16s %14s\n", "op", "library", "_Decimal128", "plain",
                    "lib/_Decimal128", "plain/lib");
        std::printf("(lib/_Decimal128 from alternating slices, the ns from the separate runs)\n");
        for (const OpRow& row : rows) {
            const double lib = value(std::string(row.name) + "/library");
            const double d128 = value(std::string(row.name) + "/_Decimal128");
            const double plain = value(std::string(row.name) + "/plain");
            const double ratio = value(std::string(row.name) + "/alternating");
            if (lib <= 0 || ratio <= 0) continue;
            const bool met = ratio <= row.target_vs_d128 && plain / lib >= TARGET_VS_PLAIN;
            std::printf("%-4s %8.1fns %10.1fns %8.1fns %9.2fx (<=%.1f) %8.2fx (>=%.0f) %s\n",
                        row.name, lib, d128, plain, ratio, row.target_vs_d128, plain / lib,
                        TARGET_VS_PLAIN, met ? "met" : "MISSED");
        }
    }

  private:
    double value(const std::string& name) const {
        const auto found = ns_.find(name);
        return found == ns_.end() ? 0 : found->second;
    }
    std::map<std::string, double> ns_;
};

// Runs every operation for a while before the first measurement, so that the first one
// measured does not pay for a cold cache and a slow clock.
void warm_up() {
    Operands& v = const_cast<Operands&>(operands());
    for (int round = 0; round < 200; ++round)
        for (const OpRow& row : rows)
            for (int i = 0; i < OPERANDS; ++i) {
                row.library(&v.result[i], &v.right[i], &v.left[i]);
                row.d128(&v.result128[i], &v.right128[i], &v.left128[i]);
            }
}

}  // namespace

int main(int argc, char** argv) {
    warm_up();
    for (const OpRow& row : rows) {
        const std::string name = row.name;
        // Medians of several repetitions, run in random order, so that a spell of load on the
        // shared machine falls on the library and its yardstick alike.
        for (benchmark::internal::Benchmark* b :
             {benchmark::RegisterBenchmark((name + "/library").c_str(), bench_decimal, row.library),
              benchmark::RegisterBenchmark((name + "/_Decimal128").c_str(), bench_d128, row.d128),
              benchmark::RegisterBenchmark((name + "/plain").c_str(), bench_decimal, row.plain)})
            b->Repetitions(5)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((name + "/alternating").c_str(), bench_alternating,
                                     row.library, row.d128)
            ->Iterations(1);
    }
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
