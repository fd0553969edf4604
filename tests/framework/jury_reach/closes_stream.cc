// SPDX-License-Identifier: MIT
// A rule that closes a stream itself: it must not compile against the jury's
// header (see tests/CMakeLists.txt, which expects the compiler to refuse it).

#include <intcheck/framework.h>

namespace intcheck {

void checkerRule() {
  outputStream.close();
  finish(Ok, "");
}

}  // namespace intcheck
