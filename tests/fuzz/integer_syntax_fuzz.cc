// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes, taken whole as one token, through the
// framework's parseLongint (the conversion readLongint applies to a token),
// compared with the documented syntax as integer_oracle.h works it out.
// Value and rejection must agree on every input.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/numbers/integer_syntax.h"
#include "tests/fuzz/finding.h"
#include "tests/fuzz/integer_oracle.h"

namespace {

// A result as the account of a finding shows it: the value or "rejected".
std::string described(const std::optional<std::int32_t>& value) {
  return value ? std::to_string(*value) : std::string("rejected");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view token(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> parsed = intcheck::parseLongint(token);
  const std::optional<std::int32_t> documented = intcheck::fuzz::documentedInteger(token);
  if (parsed != documented)
    intcheck::fuzz::reportFinding(
        "parseLongint differs from the documented integer syntax",
        "  token:        " + intcheck::fuzz::printable(token) + "\n  parseLongint: " +
            described(parsed) + "\n  documented:   " + described(documented));
  return 0;
}
