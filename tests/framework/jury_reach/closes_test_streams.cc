// SPDX-License-Identifier: MIT
// A rule that closes the test streams itself: it must not compile against the
// jury's header (see tests/CMakeLists.txt, which expects the compiler to
// refuse it).

#include <intcheck/framework.h>

namespace intcheck {

void checkerRule() {
  closeTestStreams();
  finish(Ok, "");
}

}  // namespace intcheck
