// SPDX-License-Identifier: MIT
// The files of intcheck-verify's run, in its private folder: copies of the
// test files, and each probe written from its recipe in blocks, never held
// in memory; each made read-only once written. Every fault throws
// ToolFailure, a request to stop StopRequest.
#pragma once

#include <cstdint>
#include <string>

#include "verify/probe_making.h"

namespace intcheck::verify {

// The length of a file, following links.
std::uint64_t fileSize(const std::string& path);

// Copies `from` (any file that reads to its end: a pipe too) to a new file
// `to`, in blocks.
void copyFile(const std::string& from, const std::string& to);

// The shape of the right output in the file `path`, read in blocks.
RightShape shapeOfFile(const std::string& path);

// Writes the probe of `recipe` as the new file `to`, reading the right
// output from `rightFile`, which is `rightSize` bytes long.
void writeProbeFile(const Recipe& recipe, const std::string& rightFile,
                    std::uint64_t rightSize, const std::string& to);

// True when two files hold the same bytes.
bool sameBytes(const std::string& first, const std::string& second);

// Removes a file or a folder with all it holds, whatever modes a checker
// gave the folders inside; a name that does not exist is no fault. A link
// is removed, never followed.
void removeTree(const std::string& path);

}  // namespace intcheck::verify
