/* SPDX-License-Identifier: MIT */
/* The comparator's reading floor: a static C program that read()s the two
   files named by its first two arguments to their ends in 64 KiB blocks,
   one block of each in turn (a file that has ended is skipped while the
   other goes on), each into a buffer of its own, and returns 0; 2 without
   two names, 1 when a file cannot be opened or read. */
#include <fcntl.h>
#include <unistd.h>

static unsigned char buffers[2][65536];

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  int descriptors[2];
  for (int i = 0; i < 2; ++i) {
    descriptors[i] = open(argv[1 + i], O_RDONLY);
    if (descriptors[i] < 0) return 1;
  }
  int openFiles = 2;
  int ended[2] = {0, 0};
  while (openFiles > 0) {
    for (int i = 0; i < 2; ++i) {
      if (ended[i]) continue;
      const ssize_t got = read(descriptors[i], buffers[i], sizeof buffers[i]);
      if (got < 0) return 1;
      if (got == 0) {
        ended[i] = 1;
        --openFiles;
      }
    }
  }
  close(descriptors[0]);
  close(descriptors[1]);
  return 0;
}
