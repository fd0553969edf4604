/* SPDX-License-Identifier: MIT */
/* The reading floor: a static C program that read()s the file named by its
   first argument in 64 KiB blocks to its end, and returns 0. */
#include <fcntl.h>
#include <unistd.h>

static unsigned char buffer[65536];

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int descriptor = open(argv[1], O_RDONLY);
  if (descriptor < 0) return 1;
  ssize_t got;
  while ((got = read(descriptor, buffer, sizeof buffer)) > 0) {
  }
  close(descriptor);
  return got < 0 ? 1 : 0;
}
