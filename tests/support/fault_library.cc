// SPDX-License-Identifier: MIT
// The harness's fault library: preloaded (LD_PRELOAD) into a dynamically
// linked program that a test runs, it gives the program faults that a
// sandbox or a file system can cause but a test cannot make by itself. The
// harness turns each on through the program's environment
// (RunSetup::noDevNull, RunSetup::failingClose):
//
//   INTCHECK_FAULT_NO_DEV_NULL=1     opening /dev/null fails with ENOENT, as
//                                    in a chroot that has no /dev;
//   INTCHECK_FAULT_CLOSE_EIO=<path>  closing a descriptor whose file is
//                                    <path> (as /proc/self/fd shows it) fails
//                                    with EIO once the descriptor is closed,
//                                    as a network file system reports a quota
//                                    met at the last flush.
//
// Every other call goes on to the C library's own function unchanged.

// <fcntl.h> and <unistd.h> are left out: they declare open() and close(),
// which this file defines anew under its own parameter names. The flags come
// from the kernel's header, and readlink() is declared below.
#include <dlfcn.h>
#include <linux/fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" ssize_t readlink(const char* path, char* buffer, std::size_t size);

namespace {

// The C library's own function `name`, of the type `Function`.
template <typename Function>
Function* following(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

// True when the environment variable `name` is set to something.
bool turnedOn(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// True when an open of `path` is to fail as it would without /dev/null.
bool refused(const char* path) {
  return path != nullptr && std::strcmp(path, "/dev/null") == 0 &&
         turnedOn("INTCHECK_FAULT_NO_DEV_NULL");
}

// The mode argument of an open that creates a file; 0 for any other.
mode_t modeOf(int flags, va_list arguments) {
  if ((flags & O_CREAT) == 0 && (flags & O_TMPFILE) != O_TMPFILE) return 0;
  return static_cast<mode_t>(va_arg(arguments, unsigned));
}

// True when `descriptor` is open on the file that INTCHECK_FAULT_CLOSE_EIO
// names.
bool closeFails(int descriptor) {
  const char* failing = std::getenv("INTCHECK_FAULT_CLOSE_EIO");
  if (failing == nullptr || failing[0] == '\0') return false;
  char link[48];
  if (std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor) < 0) return false;
  char target[4096];
  const ssize_t length = ::readlink(link, target, sizeof target - 1);
  if (length < 0) return false;
  target[length] = '\0';
  return std::strcmp(target, failing) == 0;
}

// An open of `path` refused as a chroot without /dev/null refuses it
// (ENOENT), or else `open()`, the C library's own call.
template <typename Open>
int unlessRefused(const char* path, Open open) {
  if (refused(path)) {
    errno = ENOENT;
    return -1;
  }
  return open();
}

using OpenFunction = int(const char*, int, ...);
using OpenAtFunction = int(int, const char*, int, ...);

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  static OpenFunction* const real = following<OpenFunction>("open");
  return unlessRefused(path, [&] { return real(path, flags, mode); });
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  static OpenFunction* const real = following<OpenFunction>("open64");
  return unlessRefused(path, [&] { return real(path, flags, mode); });
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  static OpenAtFunction* const real = following<OpenAtFunction>("openat");
  return unlessRefused(path, [&] { return real(folder, path, flags, mode); });
}

int openat64(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  static OpenAtFunction* const real = following<OpenAtFunction>("openat64");
  return unlessRefused(path, [&] { return real(folder, path, flags, mode); });
}

int close(int descriptor) {
  // Looked at before the close, while /proc still shows the descriptor.
  const bool fails = closeFails(descriptor);
  static int (*const real)(int) = following<int(int)>("close");
  const int result = real(descriptor);
  if (result != 0 || !fails) return result;
  errno = EIO;
  return -1;
}

}  // extern "C"
