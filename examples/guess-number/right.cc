// SPDX-License-Identifier: MIT
// A right solution of guess the number: halves the range on every reply.
#include <cstdio>

int main() {
  long low = 1;
  long high = 1000000000;
  while (low < high) {
    const long middle = low + (high - low) / 2;
    std::printf("? %ld\n", middle);
    std::fflush(stdout);
    char reply[4] = {};
    if (std::scanf("%3s", reply) != 1) return 1;
    if (reply[0] == '=') {
      low = high = middle;
    } else if (reply[0] == '<') {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  std::printf("! %ld\n", low);
  std::fflush(stdout);
  return 0;
}
