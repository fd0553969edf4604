// SPDX-License-Identifier: MIT
// What ends intcheck-verify before its verdicts: a fault of its own run (a
// file it cannot read or write, a checker it cannot start), or a request to
// stop. Both end it with status 2, its files removed.
#pragma once

#include <stdexcept>
#include <string>

namespace intcheck::verify {

// A fault that keeps the tool from probing the checker; what() is one
// sentence for standard error ("cannot read answer.txt: No such file or
// directory").
class ToolFailure : public std::runtime_error {
 public:
  explicit ToolFailure(const std::string& what) : std::runtime_error(what) {}
};

// An interrupt or a request to terminate arrived; the running checker has
// been ended already.
class StopRequest : public std::exception {
 public:
  const char* what() const noexcept override { return "stopped"; }
};

}  // namespace intcheck::verify
