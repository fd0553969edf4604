// SPDX-License-Identifier: MIT
// POSIX standard streams: descriptors 1 and 2, written whole.

#include "platform/standard_streams.h"

#include "platform/posix/descriptor_io.h"

namespace intcheck::platform {

bool writeStandard(StandardStream stream, const char* bytes, std::size_t count) {
  return posix::writeWhole(stream == StandardStream::Output ? 1 : 2, bytes, count);
}

}  // namespace intcheck::platform
