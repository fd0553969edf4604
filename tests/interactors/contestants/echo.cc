// SPDX-License-Identifier: MIT
// A contestant's program for the multi-pass probe: reads a line and writes
// back the number it starts with; exit 1 when the input ends first.
#include <cstdio>
#include <cstdlib>

int main() {
  char line[64] = {};
  if (std::fgets(line, sizeof line, stdin) == nullptr) return 1;
  std::printf("%ld\n", std::strtol(line, nullptr, 10));
  return 0;
}
