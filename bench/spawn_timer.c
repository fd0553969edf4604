/* SPDX-License-Identifier: MIT */
/* The benchmark's timer: runs each command a number of times and prints the
   median wall-clock time of its runs, in seconds, one figure per command on
   one line, in the commands' order.

     spawn_timer [--interleave] RUNS WARMUP COMMAND...

   A COMMAND is one argument holding the program's path and its arguments
   separated by single spaces (no quoting: the benchmark's file names hold no
   blank). A word "<FILE" gives the program FILE as its standard input, read
   from the start on every run; without one, standard input is /dev/null. A
   word "!FILE" names a file removed (if it exists) before every run, untimed,
   so that each run of a program that creates FILE creates it anew.
   Standard output and standard error always go to /dev/null. Each command
   runs WARMUP untimed times and then RUNS timed times, in one block, before
   the next command starts; with --interleave, every command's warm-up comes
   first and then RUNS passes that run each command once, each pass in an
   order of its own (shuffled from a fixed seed, so that a rerun repeats it):
   a slow spell of the machine then falls on all the commands alike, and no
   command always runs after the same one (whose traces in the processor's
   caches it would inherit). A run is timed from just before posix_spawn to
   the return of waitpid; the program's exit status is ignored, but a program
   that cannot be started or that a signal ends fails the whole call with
   status 1 and a line on standard error. Bad usage gives status 2.

   The timer exists because hyperfine 1.15 (Debian 12's) starts every command
   with /dev/null as its standard input, where the Kattis protocol reads the
   contestant's output, and a shell around the command would be timed too.
   Every command of bench/run, the floors among them, goes through this timer,
   so that all are measured alike. */

/* The POSIX declarations (posix_spawn, clock_gettime, strtok_r) in a strict
   C11 compile: the reserved name is the one POSIX gives a program to ask. */
#define _POSIX_C_SOURCE 200809L /* NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp) */

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { maxWords = 32, maxCommands = 64, maxText = 4096, maxRuns = 100000 };

/* One command: its argument vector (pointing into its own copy of the
   text), its standard input (-1 for /dev/null) and the file removed before
   each run (or null). */
typedef struct {
  char text[maxText];
  char* words[maxWords + 1];
  int input;
  const char* removed;
} Command;

/* Writes "spawn_timer: <what>: <detail>" and a line feed to standard error
   (no ": <detail>" when `detail` is null); a failure to write it changes
   nothing. */
static void complain(const char* what, const char* detail) {
  (void)fputs("spawn_timer: ", stderr);
  (void)fputs(what, stderr);
  if (detail != NULL) {
    (void)fputs(": ", stderr);
    (void)fputs(detail, stderr);
  }
  (void)fputs("\n", stderr);
}

/* Splits `given` into `command`; false, with a message, when it holds no
   program, too many words, or names a standard input that cannot be opened. */
static int parseCommand(const char* given, Command* command) {
  const size_t length = strlen(given);
  if (length >= sizeof command->text) {
    complain("command too long", given);
    return 0;
  }
  for (size_t i = 0; i <= length; ++i) command->text[i] = given[i];
  command->input = -1;
  command->removed = NULL;
  int count = 0;
  char* rest = NULL;
  for (char* word = strtok_r(command->text, " ", &rest); word != NULL;
       word = strtok_r(NULL, " ", &rest)) {
    if (*word == '<') {
      command->input = open(word + 1, O_RDONLY | O_CLOEXEC);
      if (command->input < 0) {
        complain(word + 1, strerror(errno));
        return 0;
      }
      continue;
    }
    if (*word == '!') {
      command->removed = word + 1;
      continue;
    }
    if (count == maxWords) {
      complain("too many words", given);
      return 0;
    }
    command->words[count++] = word;
  }
  command->words[count] = NULL;
  if (count == 0) {
    complain("empty command", NULL);
    return 0;
  }
  return 1;
}

static double now(void) {
  struct timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return (double)time.tv_sec + (double)time.tv_nsec * 1e-9;
}

/* One run of `command`, its standard descriptors set up by `actions`; the
   seconds it took, or a negative value, with a message, when it could not be
   started or a signal ended it. */
static double timeRun(const Command* command, const posix_spawn_file_actions_t* actions) {
  if (command->input >= 0 && lseek(command->input, 0, SEEK_SET) != 0) {
    complain(command->words[0], "cannot rewind its standard input");
    return -1;
  }
  if (command->removed != NULL && unlink(command->removed) != 0 && errno != ENOENT) {
    complain(command->removed, strerror(errno));
    return -1;
  }
  const double start = now();
  pid_t child;
  const int error = posix_spawn(&child, command->words[0], actions, NULL, command->words, environ);
  if (error != 0) {
    complain(command->words[0], strerror(error));
    return -1;
  }
  int status;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      complain("waitpid", strerror(errno));
      return -1;
    }
  }
  const double end = now();
  if (WIFSIGNALED(status)) {
    complain(command->words[0], strsignal(WTERMSIG(status)));
    return -1;
  }
  return end - start;
}

static int compareTimes(const void* left, const void* right) {
  const double a = *(const double*)left;
  const double b = *(const double*)right;
  return (a > b) - (a < b);
}

static double median(double* times, long count) {
  qsort(times, (size_t)count, sizeof *times, compareTimes);
  return count % 2 ? times[count / 2] : (times[count / 2 - 1] + times[count / 2]) / 2;
}

/* A decimal count, or -1 when `text` is not one. */
static long countOf(const char* text) {
  char* end = NULL;
  errno = 0;
  const long value = strtol(text, &end, 10);
  return errno != 0 || end == text || *end != '\0' ? -1 : value;
}

/* Puts the `count` values of `order` in a new order, drawn from a
   xorshift generator with a fixed seed: the same sequence on every call of
   the program. */
static void shuffle(int* order, int count) {
  static unsigned long long state = 0x9E3779B97F4A7C15ULL;
  for (int i = count - 1; i > 0; --i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const int j = (int)(state % (unsigned long long)(i + 1));
    const int kept = order[i];
    order[i] = order[j];
    order[j] = kept;
  }
}

static Command commands[maxCommands];
static posix_spawn_file_actions_t actions[maxCommands];
static double times[maxCommands][maxRuns];

int main(int argc, char** argv) {
  const int interleaved = argc > 1 && strcmp(argv[1], "--interleave") == 0;
  if (argc < 4 + interleaved) {
    complain("usage", "spawn_timer [--interleave] RUNS WARMUP COMMAND...");
    return 2;
  }
  char** arguments = argv + 1 + interleaved;
  const long runs = countOf(arguments[0]);
  const long warmup = countOf(arguments[1]);
  const int commandCount = argc - 3 - interleaved;
  if (runs < 1 || runs > maxRuns || warmup < 0 || commandCount > maxCommands) {
    complain("usage", "RUNS must be 1 to 100000, WARMUP at least 0, at most 64 commands");
    return 2;
  }
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) {
    complain("/dev/null", strerror(errno));
    return 1;
  }
  for (int i = 0; i < commandCount; ++i) {
    Command* command = &commands[i];
    if (!parseCommand(arguments[2 + i], command)) return 2;
    posix_spawn_file_actions_init(&actions[i]);
    posix_spawn_file_actions_adddup2(&actions[i], command->input >= 0 ? command->input : null, 0);
    posix_spawn_file_actions_adddup2(&actions[i], null, 1);
    posix_spawn_file_actions_adddup2(&actions[i], null, 2);
  }

  if (interleaved) {
    for (int i = 0; i < commandCount; ++i)
      for (long run = 0; run < warmup; ++run)
        if (timeRun(&commands[i], &actions[i]) < 0) return 1;
    int order[maxCommands];
    for (int i = 0; i < commandCount; ++i) order[i] = i;
    for (long pass = 0; pass < runs; ++pass) {
      shuffle(order, commandCount);
      for (int k = 0; k < commandCount; ++k) {
        const int i = order[k];
        const double took = timeRun(&commands[i], &actions[i]);
        if (took < 0) return 1;
        times[i][pass] = took;
      }
    }
  } else {
    for (int i = 0; i < commandCount; ++i) {
      for (long run = 0; run < warmup + runs; ++run) {
        const double took = timeRun(&commands[i], &actions[i]);
        if (took < 0) return 1;
        if (run >= warmup) times[i][run - warmup] = took;
      }
    }
  }

  for (int i = 0; i < commandCount; ++i)
    if (printf("%s%.9f", i ? " " : "", median(times[i], runs)) < 0) return 1;
  return printf("\n") < 0 || fflush(stdout) != 0 ? 1 : 0;
}
