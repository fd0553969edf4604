// SPDX-License-Identifier: MIT
// The interactor of the benchmark I2 (docs/performance.md): the input holds
// a number of bytes. The rule writes that many bytes of a fixed pattern to
// the program in pieces of 512 KiB and reads the program's echo back one
// piece behind, so that at most two pieces are in flight, comparing the echo
// with the pattern in the wide steps of the stream's buffer; the verdict is
// ok when every byte came back. An echo that differs or ends early is a
// wrong answer. Built with INTCHECK_BENCH_ALLOCATIONS, the rule also writes
// the process's heap allocations before and after its loop to standard
// error (bench/allocation_count.cc).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "framework/interactor.h"

#ifdef INTCHECK_BENCH_ALLOCATIONS
#include "bench/allocation_count.h"
#endif

namespace intcheck {
namespace {

constexpr std::size_t piece = std::size_t{512} << 10;
char block[piece];

// The pattern streamed: letters, digits and a line feed, repeated.
void fillBlock() {
  constexpr std::string_view pattern = "abcdefghijklmnopqrstuvwxyz0123456789\n";
  for (std::size_t i = 0; i < piece; ++i) block[i] = pattern[i % pattern.size()];
}

}  // namespace

void interactorRule() {
  const std::int64_t total = inputStream.readLongint();
  fillBlock();
#ifdef INTCHECK_BENCH_ALLOCATIONS
  bench::reportAllocations("before the loop");
#endif
  std::int64_t sent = 0;
  std::int64_t checked = 0;
  while (checked < total) {
    if (sent < total) {
      const auto count = static_cast<std::size_t>(
          std::min<std::int64_t>(total - sent, static_cast<std::int64_t>(piece)));
      toContestant.write(std::string_view(block, count));
      sent += static_cast<std::int64_t>(count);
    }
    const std::int64_t target = sent == total ? total : sent - static_cast<std::int64_t>(piece);
    while (checked < target) {
      if (fromContestant.atEnd())
        finish(WA, say({"Эхо программы оборвалось"_cp866,
                        "The program's echo ended early"_cp866}));
      const std::string_view ahead = fromContestant.ahead();
      const auto at = static_cast<std::size_t>(checked % static_cast<std::int64_t>(piece));
      const std::size_t take = std::min({ahead.size(), piece - at,
                                         static_cast<std::size_t>(target - checked)});
      if (std::memcmp(ahead.data(), block + at, take) != 0)
        finish(WA, say({"Эхо программы отличается от переданного"_cp866,
                        "The program's echo differs from what it was sent"_cp866}));
      fromContestant.takeBuffered(take - 1);
      checked += static_cast<std::int64_t>(take);
    }
  }
#ifdef INTCHECK_BENCH_ALLOCATIONS
  bench::reportAllocations("after the loop");
#endif
  finish(Ok, "");
}

}  // namespace intcheck
