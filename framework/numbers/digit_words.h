// SPDX-License-Identifier: MIT
// Digits turned into values eight at a time, as the bytes of one 64-bit
// word, for the readers of short numbers. The word steps assume a
// little-endian machine: their callers use them only there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace intcheck {

// 10^0 to 10^19, all below 2^64.
inline constexpr std::uint64_t powersOfTen[20] = {
    1u,
    10u,
    100u,
    1000u,
    10000u,
    100000u,
    1000000u,
    10000000u,
    100000000u,
    1000000000u,
    10000000000u,
    100000000000u,
    1000000000000u,
    10000000000000u,
    100000000000000u,
    1000000000000000u,
    10000000000000000u,
    100000000000000000u,
    1000000000000000000u,
    10000000000000000000u,
};

// The value of the `count` digits (at most 8) at `at`, where eight bytes
// may be read. No branch: the shift goes in two halves, so that a count of
// 0 moves every byte out.
[[gnu::always_inline]] inline std::uint64_t digitsValue(const char* at, std::size_t count) {
  constexpr std::uint64_t lows = 0x0101010101010101u;
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  const std::size_t half = 4 * (8 - count);
  std::uint64_t digits = ((word - lows * '0') << half) << half;
  digits = (digits * (10 * 256 + 1)) >> 8;
  digits = ((digits & 0x00FF00FF00FF00FFu) * (100 * 65536 + 1)) >> 16;
  return ((digits & 0x0000FFFF0000FFFFu) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
}

// The value of the `count` digits (at most 16) at `at`, where count + 8
// bytes may be read: two independent halves.
[[gnu::always_inline]] inline std::uint64_t digitsValue16(const char* at, std::size_t count) {
  if (count <= 8) return digitsValue(at, count);
  return digitsValue(at, 8) * powersOfTen[count - 8] + digitsValue(at + 8, count - 8);
}

}  // namespace intcheck
