// SPDX-License-Identifier: MIT
// The standard output and standard error as byte streams, for reports that a
// judge reads there: bytes go out as they are, with no glyphs and no colour.
#pragma once

#include <cstddef>

namespace intcheck::platform {

enum class StandardStream : unsigned char { Output, Error };

// Writes all of the bytes to the stream, waiting while it is momentarily
// full. False when it cannot be written (closed, a full device, a pipe nobody
// reads); what did not go out is lost.
bool writeStandard(StandardStream stream, const char* bytes, std::size_t count);

}  // namespace intcheck::platform
