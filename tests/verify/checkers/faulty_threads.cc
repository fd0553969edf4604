// SPDX-License-Identifier: MIT
// faulty_threads: a token comparator that, given an empty output, keeps
// four threads busy until it is killed, as a parallel search that never
// ends: its processor time grows four times as fast as the wall clock.

#include <atomic>
#include <thread>
#include <vector>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  if (test.output.empty()) {
    std::atomic<unsigned long> steps{0};
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int i = 0; i < 4; ++i)
      threads.emplace_back([&steps] {
        for (;;) steps.fetch_add(1, std::memory_order_relaxed);
      });
    for (std::thread& thread : threads) thread.join();
  }
  compareTokens(test);
}
