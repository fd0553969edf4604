/* SPDX-License-Identifier: MIT */
/* The contestant's program of the interactor benchmark I2: copies its input
   to its output in blocks of up to 64 KiB, with read() and write() alone,
   until its input ends; then returns 0, or 1 when a read or write fails. */
#include <unistd.h>

static char buffer[65536];

int main(void) {
  for (;;) {
    const ssize_t got = read(0, buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0) return 1;
    for (ssize_t done = 0; done < got;) {
      const ssize_t written = write(1, buffer + done, (size_t)(got - done));
      if (written <= 0) return 1;
      done += written;
    }
  }
}
