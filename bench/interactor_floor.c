/* SPDX-License-Identifier: MIT */
/* The floor of the interactor benchmarks I1 and I2: a C program that does
   what the native runner and the benchmark's rule do together, and nothing
   more. It starts the program on two pipes as the runner does (pipe2, each
   pipe given 1 MiB of room, fork and execvp), plays the interactor with
   read() and write() on blocking descriptors, then closes the program's
   input, reads its output to the end and waits for it.

     interactor_floor rounds ROUNDS PROGRAM [ARGUMENT]...
     interactor_floor stream BYTES PROGRAM [ARGUMENT]...

   rounds: ROUNDS times, reads the line "? <digits>" (the number parsed) and
   replies "<" on a line. stream: writes BYTES of a fixed pattern in pieces
   of 512 KiB and reads the echo back one piece behind (so that at most two
   pieces are in flight, which the two pipes always hold), checking every
   byte. Returns 0 when the exchange went so and the program returned 0, 1
   otherwise (a line of another shape, an echo that differs, an output that
   ends early, a pipe that cannot be made or enlarged), 2 for bad usage. */

/* pipe2 and F_SETPIPE_SZ: the reserved name is the one glibc gives a
   program to ask for them. */
#define _GNU_SOURCE /* NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp) */

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

enum { pipeRoom = 1 << 20, piece = 512 * 1024 };

static char buffer[65536];
static char block[piece];

/* The pattern streamed: letters, digits and a line feed, repeated. */
static void fillBlock(void) {
  static const char pattern[] = "abcdefghijklmnopqrstuvwxyz0123456789\n";
  for (size_t i = 0; i < sizeof block; ++i) block[i] = pattern[i % (sizeof pattern - 1)];
}

/* Writes all `count` bytes; 0 when a write fails. */
static int writeAll(int descriptor, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written <= 0) return 0;
    bytes += written;
    count -= (size_t)written;
  }
  return 1;
}

/* Starts `arguments` (null-terminated) on two pipes: its input from
   `*toProgram`, its output to `*fromProgram`; the child's pid, or -1. */
static pid_t startProgram(char** arguments, int* toProgram, int* fromProgram) {
  int to[2];
  int from[2];
  if (pipe2(to, O_CLOEXEC) != 0 || pipe2(from, O_CLOEXEC) != 0) return -1;
  if (fcntl(to[1], F_SETPIPE_SZ, pipeRoom) < pipeRoom ||
      fcntl(from[0], F_SETPIPE_SZ, pipeRoom) < pipeRoom)
    return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    dup2(to[0], 0);
    dup2(from[1], 1);
    execvp(arguments[0], arguments);
    _exit(127);
  }
  close(to[0]);
  close(from[1]);
  *toProgram = to[1];
  *fromProgram = from[0];
  return child;
}

/* ROUNDS lines "? <digits>", each answered "<": 1 when all came so. */
static int playRounds(long rounds, int to, int from) {
  size_t held = 0;  /* bytes of `buffer` not yet taken */
  long replied = 0;
  while (replied < rounds) {
    const ssize_t got = read(from, buffer + held, sizeof buffer - held);
    if (got <= 0) return 0;
    held += (size_t)got;
    size_t start = 0;
    const char* end;
    while (replied < rounds && (end = memchr(buffer + start, '\n', held - start)) != NULL) {
      const char* at = buffer + start;
      if (at[0] != '?' || at[1] != ' ' || at + 2 == end) return 0;
      long value = 0;
      for (at += 2; at < end; ++at) {
        if (*at < '0' || *at > '9' || value > 100000000) return 0;
        value = value * 10 + (*at - '0');
      }
      if (!writeAll(to, "<\n", 2)) return 0;
      ++replied;
      start = (size_t)(end - buffer) + 1;
    }
    if (start == 0 && held == sizeof buffer) return 0;
    /* The start of a line not yet whole goes to the front. */
    for (size_t i = start; i < held; ++i) buffer[i - start] = buffer[i];
    held -= start;
  }
  return 1;
}

/* BYTES of the pattern out and their echo back: 1 when every byte came back. */
static int playStream(long long total, int to, int from) {
  long long sent = 0;
  long long checked = 0;
  fillBlock();
  while (checked < total) {
    if (sent < total) {
      const long long count = total - sent < piece ? total - sent : piece;
      if (!writeAll(to, block, (size_t)count)) return 0;
      sent += count;
    }
    const long long target = sent == total ? total : sent - piece;
    while (checked < target) {
      const ssize_t got = read(from, buffer, sizeof buffer);
      if (got <= 0 || checked + got > sent) return 0;
      for (size_t done = 0; done < (size_t)got;) {
        const size_t at = (size_t)(checked % piece);
        size_t run = sizeof block - at;
        if (run > (size_t)got - done) run = (size_t)got - done;
        if (memcmp(buffer + done, block + at, run) != 0) return 0;
        done += run;
        checked += (long long)run;
      }
    }
  }
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const int rounds = strcmp(argv[1], "rounds") == 0;
  if (!rounds && strcmp(argv[1], "stream") != 0) return 2;
  const long long count = strtoll(argv[2], NULL, 10);
  int to = -1;
  int from = -1;
  const pid_t child = startProgram(argv + 3, &to, &from);
  if (child < 0) return 1;
  const int played = rounds ? playRounds((long)count, to, from) : playStream(count, to, from);
  close(to);
  while (read(from, buffer, sizeof buffer) > 0) {
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return 1;
  return played && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
