// SPDX-License-Identifier: MIT
// The integer syntax of the checker as README "What it checks" describes it,
// worked out here by other means than the framework's parseLongint: the
// digits are compared as text against the limits, and a value is built, in
// 64 bits, only once it is known to fit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace intcheck::fuzz {

// The value of one digit of `digits` ("0123456789" or the hexadecimal ones in
// one case), or nothing when `c` is none of them.
inline std::optional<int> digitIn(std::string_view digits, char c) {
  const std::size_t at = digits.find(c);
  if (at == std::string_view::npos) return std::nullopt;
  return static_cast<int>(at);
}

// The value the documented syntax gives the whole of `token`, or nothing when
// it is no integer: an optional sign, then decimal digits within the 32-bit
// range, or "$" and at most 8 significant hexadecimal digits read as a 32-bit
// two's-complement pattern (which "-" negates modulo 2^32).
inline std::optional<std::int32_t> documentedInteger(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  const bool hexadecimal = !token.empty() && token.front() == '$';
  if (hexadecimal) token.remove_prefix(1);
  if (token.empty()) return std::nullopt;

  constexpr std::string_view decimalDigits = "0123456789";
  constexpr std::string_view lowerHex = "0123456789abcdef";
  constexpr std::string_view upperHex = "0123456789ABCDEF";
  for (const char c : token) {
    const bool digit = hexadecimal ? (digitIn(lowerHex, c) || digitIn(upperHex, c))
                                   : digitIn(decimalDigits, c).has_value();
    if (!digit) return std::nullopt;
  }

  // The significant digits: leading zeros say nothing about the value.
  const std::size_t firstSignificant = token.find_first_not_of('0');
  const std::string_view significant = firstSignificant == std::string_view::npos
                                           ? std::string_view()
                                           : token.substr(firstSignificant);

  constexpr std::int64_t twoTo32 = std::int64_t{1} << 32;
  std::int64_t value = 0;
  if (hexadecimal) {
    if (significant.size() > 8) return std::nullopt;
    for (const char c : significant) {
      const std::optional<int> lower = digitIn(lowerHex, c);
      value = value * 16 + (lower ? *lower : *digitIn(upperHex, c));
    }
    if (negative) value = (twoTo32 - value) % twoTo32;
    if (value >= twoTo32 / 2) value -= twoTo32;
    return static_cast<std::int32_t>(value);
  }

  // Ten digits at most; with ten, the text order of equal lengths is the
  // numeric order, so the limit is compared as text.
  const std::string_view limit = negative ? "2147483648" : "2147483647";
  if (significant.size() > limit.size()) return std::nullopt;
  if (significant.size() == limit.size() && significant > limit) return std::nullopt;
  for (const char c : significant) value = value * 10 + *digitIn(decimalDigits, c);
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace intcheck::fuzz
