// SPDX-License-Identifier: MIT
// The jury's entry to the checking framework: `#include <intcheck/framework.h>`
// gives everything a checker's rule uses (see framework/framework.h). The
// same file serves the source tree and the installed package, where the
// framework's headers sit next to it in intcheck/framework/ and
// intcheck/platform/.
#pragma once

#include "framework/framework.h"
