/* SPDX-License-Identifier: MIT */
/* Writes the inputs that bench/run-strict reads with the strict readers, of
   about BYTES bytes (whole lines, never more), to standard output, from a
   fixed seed so that every run reads the same bytes:

     strict_inputs 1 BYTES   integers in [-10^9, 10^9], ten to a line
     strict_inputs 2 BYTES   decimals in [0, 1000] with six digits after the
                             point, ten to a line
     strict_inputs 3 BYTES   lines of one word of a to z, 1 to 20 bytes

   Returns 2 on bad usage, 1 when the output cannot be written. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint64_t state = 0x9E3779B97F4A7C15u;

/* The next pseudo-random value (xorshift64*). */
static uint64_t next(void) {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return state * 0x2545F4914F6CDD1Du;
}

/* Writes `value` in decimal at `out`, at least `width` digits (leading
   zeros), and returns how many bytes it wrote. */
static int putDigits(char* out, unsigned long long value, int width) {
  char reversed[24];
  int count = 0;
  do {
    reversed[count++] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0 || count < width);
  for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const long layout = strtol(argv[1], NULL, 10);
  const long long bytes = strtoll(argv[2], NULL, 10);
  if (layout < 1 || layout > 3 || bytes <= 0) return 2;
  static char line[512];
  long long written = 0;
  for (;;) {
    int length = 0;
    if (layout == 3) {
      const int size = 1 + (int)(next() % 20);
      for (int i = 0; i < size; ++i) line[length++] = (char)('a' + next() % 26);
      line[length++] = '\n';
    } else {
      for (int i = 0; i < 10; ++i) {
        if (layout == 1) {
          const long long value = (long long)(next() % 2000000001u) - 1000000000;
          if (value < 0) line[length++] = '-';
          length += putDigits(line + length,
                              (unsigned long long)(value < 0 ? -value : value), 1);
        } else {
          const unsigned long long value = next() % 1000000001u;  /* millionths */
          length += putDigits(line + length, value / 1000000, 1);
          line[length++] = '.';
          length += putDigits(line + length, value % 1000000, 6);
        }
        line[length++] = i == 9 ? '\n' : ' ';
      }
    }
    if (written + length > bytes) break;
    if (fwrite(line, 1, (size_t)length, stdout) != (size_t)length) return 1;
    written += length;
  }
  return fflush(stdout) == 0 ? 0 : 1;
}
