// SPDX-License-Identifier: MIT
// The jury's entry to the framework for an input validator: `#include
// <intcheck/validator.h>` gives everything a validator's rule uses (see
// framework/validator.h), in the source tree and the installed package alike.
#pragma once

#include "framework/validator.h"
