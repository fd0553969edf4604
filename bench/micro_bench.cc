// SPDX-License-Identifier: MIT
// Micro-benchmarks of the two loops a large output spends its time in: the
// integer conversion of a token and the search through a run of blanks.
// Throughput is the counter "Gbytes", printed as a rate: gigabytes per
// second, which is bytes per nanosecond.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "framework/numbers/integer_syntax.h"
#include "framework/scans/blank_scan.h"

namespace {

using intcheck::parseLongint;

void setBytesPerNanosecond(benchmark::State& state, std::size_t bytesPerIteration) {
  const double bytes = static_cast<double>(state.iterations()) *
                       static_cast<double>(bytesPerIteration);
  state.counters["Gbytes"] =
      benchmark::Counter(bytes / 1e9, benchmark::Counter::kIsRate);
}

void benchParse(benchmark::State& state, const std::string& token) {
  for ([[maybe_unused]] auto _ : state) {
    auto value = parseLongint(token);
    benchmark::DoNotOptimize(value);
  }
  setBytesPerNanosecond(state, token.size());
}

BENCHMARK_CAPTURE(benchParse, one_digit, std::string("5"));
BENCHMARK_CAPTURE(benchParse, max_decimal, std::string("2147483647"));
BENCHMARK_CAPTURE(benchParse, min_decimal, std::string("-2147483648"));
BENCHMARK_CAPTURE(benchParse, hexadecimal, std::string("$7FFFFFFF"));
BENCHMARK_CAPTURE(benchParse, leading_zeros, std::string(245, '0') + "2147483647");
BENCHMARK_CAPTURE(benchParse, overflow, std::string("99999999999"));
BENCHMARK_CAPTURE(benchParse, not_a_number, std::string("1.0"));

// A 64 KiB block, the streams' buffer, of the four blanks in turn and one
// other byte at its very end: the scan crosses the whole block.
std::vector<unsigned char> blankBlock() {
  std::vector<unsigned char> block(65536);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = " \t\r\n"[i % 4];
  block.back() = 'x';
  return block;
}

template <std::size_t (*Scan)(const unsigned char*, std::size_t)>
void benchScan(benchmark::State& state) {
  const std::vector<unsigned char> block = blankBlock();
  for ([[maybe_unused]] auto _ : state) {
    std::size_t run = Scan(block.data(), block.size());
    benchmark::DoNotOptimize(run);
  }
  setBytesPerNanosecond(state, block.size());
}

BENCHMARK(benchScan<intcheck::blankRunLength>)->Name("blankRunLength");
BENCHMARK(benchScan<intcheck::blankScan::avx2>)->Name("blankScan::avx2");
BENCHMARK(benchScan<intcheck::blankScan::sse2>)->Name("blankScan::sse2");
BENCHMARK(benchScan<intcheck::blankScan::wordwise>)->Name("blankScan::wordwise");
BENCHMARK(benchScan<intcheck::blankScan::bytewise>)->Name("blankScan::bytewise");

}  // namespace

BENCHMARK_MAIN();
