// SPDX-License-Identifier: MIT
// The integer syntax of the token readers: what a token must look like to be
// a signed 32-bit integer, and the value it then has.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace intcheck {

// The value of `token` when the whole token is an integer, else nothing.
// Accepted: an optional "+" or "-", then decimal digits or "$" and
// hexadecimal digits of either case, with any number of leading zeros.
// A decimal value must lie in -2147483648..2147483647, judged on the exact
// value however many digits it has. A hexadecimal numeral is a 32-bit pattern
// read as two's complement ($FFFFFFFF is -1) and refused past 8 significant
// digits; "-" negates it modulo 2^32 (-$80000000 is -2147483648).
std::optional<std::int32_t> parseLongint(std::string_view token);

}  // namespace intcheck
