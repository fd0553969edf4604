/* SPDX-License-Identifier: MIT */
/* The system-call floor: a static C program that makes the system calls of
   the native checker's accepted run on small files, in the same order, and
   returns 0: three descriptor checks, two signals ignored and one caught,
   SIGINT unblocked, a terminal check of standard error, then for each of the
   three files named by its arguments one open, one fstat and a 4 KiB read,
   a last read of the second file, the report in two writes to standard
   error, and the three closes. What is left between this floor and the checker is the checker's
   own computation and its larger program file. */
#define _POSIX_C_SOURCE 200809L /* NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp) */

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

static unsigned char buffers[3][65536];

static void caught(int signal) { (void)signal; }

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  for (int descriptor = 0; descriptor < 3; ++descriptor) (void)fcntl(descriptor, F_GETFD);
  struct sigaction action = {0};
  action.sa_handler = SIG_IGN;
  (void)sigaction(SIGPIPE, &action, NULL);
  (void)sigaction(SIGXFSZ, &action, NULL);
  action.sa_handler = caught;
  (void)sigaction(SIGINT, &action, NULL);
  sigset_t interrupt;
  (void)sigemptyset(&interrupt);
  (void)sigaddset(&interrupt, SIGINT);
  (void)sigprocmask(SIG_UNBLOCK, &interrupt, NULL);
  (void)isatty(2);
  int descriptors[3];
  for (int i = 0; i < 3; ++i) {
    struct stat status;
    descriptors[i] = open(argv[i + 1], O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptors[i] < 0 || fstat(descriptors[i], &status) != 0) return 1;
    if (read(descriptors[i], buffers[i], 4096) < 0) return 1;
  }
  if (read(descriptors[1], buffers[1], sizeof buffers[1]) < 0) return 1;
  (void)write(2, "ok", 2);
  (void)write(2, "  \r\n", 4);
  for (int i = 0; i < 3; ++i) (void)close(descriptors[i]);
  return 0;
}
