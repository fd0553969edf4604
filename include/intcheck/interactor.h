// SPDX-License-Identifier: MIT
// The jury's entry to the framework for an interactor:
// `#include <intcheck/interactor.h>` gives everything an interactor's rule
// uses (see framework/interactor.h), in the source tree and the installed
// package alike.
#pragma once

#include "framework/interactor.h"
