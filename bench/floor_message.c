/* SPDX-License-Identifier: MIT */
/* The feedback floor: a static C program that creates (or truncates) the file
   named by its first argument, writes "ok" and a line feed into it, closes
   it, and returns 0: the least that the Kattis protocol's judgemessage.txt
   costs. */
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int descriptor = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (descriptor < 0) return 1;
  const int written = write(descriptor, "ok\n", 3) == 3;
  return close(descriptor) == 0 && written ? 0 : 1;
}
