// SPDX-License-Identifier: MIT
// A header of the texts part that reaches up into the streams and into the
// platform's files: the build's check of the parts' includes must refuse
// both (see tests/CMakeLists.txt), and let the part's own header pass.
#pragma once

#include "framework/streams/token_stream.h"
#include "framework/texts/text.h"
#include "platform/files.h"
