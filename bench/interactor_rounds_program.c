/* SPDX-License-Identifier: MIT */
/* The contestant's program of the interactor benchmark I1: writes the line
   "? 12345" ROUNDS times (its first argument), each time waiting for the
   reply line before it writes the next, with read() and write() alone; then
   returns 0. Returns 2 without a number of rounds, 1 when its input ends
   early or a read or write fails. */
#include <stdlib.h>
#include <unistd.h>

static const char query[] = "? 12345\n";

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const long rounds = strtol(argv[1], NULL, 10);
  char reply[256];
  for (long round = 0; round < rounds; ++round) {
    if (write(1, query, sizeof query - 1) != (ssize_t)(sizeof query - 1)) return 1;
    /* The reply is one line; it is taken whole, however it arrives. */
    for (;;) {
      const ssize_t got = read(0, reply, sizeof reply);
      if (got <= 0) return 1;
      if (reply[got - 1] == '\n') break;
    }
  }
  return 0;
}
