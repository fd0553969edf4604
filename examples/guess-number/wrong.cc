// SPDX-License-Identifier: MIT
// A wrong solution of guess the number: it asks once, in the middle, and
// answers with the number it asked about whatever the reply.
#include <cstdio>

int main() {
  std::printf("? 500000000\n");
  std::fflush(stdout);
  char reply[4] = {};
  if (std::scanf("%3s", reply) != 1) return 1;
  std::printf("! 500000000\n");
  std::fflush(stdout);
  return 0;
}
