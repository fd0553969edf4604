// SPDX-License-Identifier: MIT
// The interactor of the benchmark I1 (docs/performance.md): the input holds
// the number of rounds. In each round the program writes "? <integer>" on a
// line and is answered "<" on a line; after the last answer the verdict is
// ok. A query of another shape is a presentation error, an output that ends
// before the last round a wrong answer. Built with INTCHECK_BENCH_ALLOCATIONS
// (the target bench-rounds-counted), the rule also writes to standard error
// how many heap allocations the process had made when its loop began and
// when it ended (bench/allocation_count.cc).

#include <cstdint>

#include "framework/interactor.h"

#ifdef INTCHECK_BENCH_ALLOCATIONS
#include "bench/allocation_count.h"
#endif

namespace intcheck {

void interactorRule() {
  const std::int32_t rounds = inputStream.readLongint();
#ifdef INTCHECK_BENCH_ALLOCATIONS
  bench::reportAllocations("before the loop");
#endif
  for (std::int32_t round = 0; round < rounds; ++round) {
    fromContestant.skipBlanks();
    if (fromContestant.atEnd())
      finish(WA, say({"Программа завершила вывод до последнего раунда"_cp866,
                      "The program ended its output before the last round"_cp866}));
    const Text kind = fromContestant.readToken(BlankChars, BlankChars);
    if (kind.view() != "?")
      finish(PE, sayWith({"Ожидалось \"?\", получено \"{1}\""_cp866,
                          "Expected \"?\", got \"{1}\""_cp866},
                         kind));
    static_cast<void>(fromContestant.readLongint());
    toContestant.writeLine("<");
  }
#ifdef INTCHECK_BENCH_ALLOCATIONS
  bench::reportAllocations("after the loop");
#endif
  finish(Ok, "");
}

}  // namespace intcheck
