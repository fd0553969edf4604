// SPDX-License-Identifier: MIT
// The built-in option words of a program that intcheck_add_checker did not
// make (the tests, the fuzz targets): none. Alone in its object, so that a
// checker program's own definition keeps the linker from taking this one.

#include "framework/run/options.h"

namespace intcheck {

extern const char builtInOptionWords[] = "";

}  // namespace intcheck
