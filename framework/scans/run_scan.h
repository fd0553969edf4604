// SPDX-License-Identifier: MIT
// Wide scans of the blocks that two streams' buffers hold, for a rule that
// compares them in long steps instead of a byte at a time: where two blocks
// stop being equal, where their tokens or lines end, and how many of each a
// block holds. Whitespace here is the six bytes of WhitespaceChars.
#pragma once

#include <cstddef>
#include <cstdint>

namespace intcheck {

// The whitespace of the scans, one byte at a time: the codes 9 to 13 and 32,
// which are WhitespaceChars (run_scan.cc checks that they stay so).
constexpr bool isScanWhitespace(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code == 32 || static_cast<unsigned char>(code - 9) < 5;
}

// The number of bytes at the front of `a` and `b` (each of `count` bytes)
// that are equal: the offset of the first that differs, or `count`.
std::size_t equalLength(const char* a, const char* b, std::size_t count);

// The offset of the first whitespace byte among the `count` at `bytes`, or
// `count` when there is none.
std::size_t firstWhitespace(const char* bytes, std::size_t count);

// The number of bytes at the front of `a` and `b` (each of `count` bytes)
// that are equal and not whitespace: the offset of the first byte of `a`
// that is whitespace or differs from `b`'s, or `count`. One pass for what
// firstWhitespace and then equalLength up to it would find.
std::size_t equalTokenLength(const char* a, const char* b, std::size_t count);

// The offset just after the last token that ends inside the `count` bytes
// at `bytes`: after the last byte that is not whitespace and is followed,
// within them, by one that is. 0 when no token ends there.
std::size_t lastTokenEnd(const char* bytes, std::size_t count);

// The offset just after the last line feed among the `count` bytes at
// `bytes`; 0 when there is none.
std::size_t lastLineEnd(const char* bytes, std::size_t count);

// What a block holds: the tokens that start in it and its line feeds.
struct RunCount {
  std::uint64_t tokens = 0;
  std::uint64_t lineFeeds = 0;
};

// Counts the tokens that start among the `count` bytes at `bytes` (a byte
// that is not whitespace after one that is; the first byte starts one when
// it is not whitespace and `afterWhitespace` says the byte before the block
// was, or there was none) and the line feeds.
RunCount countRun(const char* bytes, std::size_t count, bool afterWhitespace);

// Finds the tokens that lie whole inside the `count` bytes at `bytes` (a
// token that runs to the block's end is not whole), as many as `most`:
// token k is bytes [starts[k], ends[k]), and a whitespace byte follows it in
// the block. The first byte starts a token when it is not whitespace.
// Returns how many were found. The spans come from whitespace masks, so
// that a rule can read each token without waiting for the one before.
std::size_t findTokens(const char* bytes, std::size_t count, std::uint32_t* starts,
                       std::uint32_t* ends, std::size_t most);

}  // namespace intcheck
