// SPDX-License-Identifier: MIT
#include "framework/numbers/number_syntax.h"

namespace intcheck {

namespace {

// The state after `bytes`, taken from Start.
NumberState stateAfter(std::string_view bytes) {
  NumberScanner scanner;
  scanner.take(bytes.data(), bytes.size());
  return scanner.state();
}

}  // namespace

void NumberScanner::take(const char* bytes, std::size_t count) {
  // Resumes from the held state, so a token may come in pieces: "1e" then "5" ends in
  // ExponentDigit.
  NumberState current = state_;
  // No byte leads out of Invalid, so the rest cannot change the result.
  for (std::size_t i = 0; i < count && current != NumberState::Invalid; ++i)
    current = nextNumberState(current, bytes[i]);
  state_ = current;
}

bool isNumber(std::string_view token) { return endsNumber(stateAfter(token)); }

// "5." and "1e3" pass isNumber but fail here.
bool isInteger(std::string_view token) { return endsInteger(stateAfter(token)); }

}  // namespace intcheck
