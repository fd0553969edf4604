// SPDX-License-Identifier: MIT
#include "framework/scans/run_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/texts/char_set.h"

namespace intcheck {
namespace {

bool space(char c) { return WhitespaceChars.contains(static_cast<unsigned char>(c)); }

// The scans as plain loops, one byte at a time.
std::size_t plainEqual(const std::string& a, const std::string& b, std::size_t count) {
  std::size_t at = 0;
  while (at < count && a[at] == b[at]) ++at;
  return at;
}
std::size_t plainEqualToken(const std::string& a, const std::string& b, std::size_t count) {
  std::size_t at = 0;
  while (at < count && a[at] == b[at] && !space(a[at])) ++at;
  return at;
}
std::size_t plainFirstWhitespace(const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && !space(bytes[at])) ++at;
  return at;
}
std::size_t plainLastTokenEnd(const std::string& bytes) {
  for (std::size_t at = bytes.size(); at >= 2; --at)
    if (!space(bytes[at - 2]) && space(bytes[at - 1])) return at - 1;
  return 0;
}
std::size_t plainLastLineEnd(const std::string& bytes) {
  const std::size_t found = bytes.rfind('\n');
  return found == std::string::npos ? 0 : found + 1;
}
RunCount plainCount(const std::string& bytes, bool afterWhitespace) {
  RunCount run;
  bool before = afterWhitespace;
  for (const char c : bytes) {
    if (!space(c) && before) ++run.tokens;
    if (c == '\n') ++run.lineFeeds;
    before = space(c);
  }
  return run;
}

// Blocks of every length up to a few wide steps and past 255 of them (the
// counters' turn), at every alignment, with whitespace from rare to dense;
// bytes from the whole range, so that 128 to 255 and the codes next to the
// whitespace ones (8, 14, 31, 33) are met too.
TEST(RunScan, AgreesWithPlainLoops) {
  std::mt19937 random(7);
  const char near[] = {8, 9, 10, 11, 12, 13, 14, 31, 32, 33, 'a', '\x80', '\xFF', 0, 26};
  for (int round = 0; round < 4000; ++round) {
    // Long blocks take the processor's widest steps, and past 8160 bytes
    // their counters' turn too.
    const std::size_t length = round % 100 == 0  ? 20000 + random() % 64
                               : round % 10 == 0 ? 512 + random() % 4096
                                                 : static_cast<std::size_t>(random() % 200);
    const unsigned density = 1 + random() % 8;
    std::string storage(length + 16, 'x');
    const std::size_t offset = random() % 16;
    for (std::size_t i = 0; i < length; ++i)
      storage[offset + i] = random() % density == 0 ? near[random() % sizeof near]
                                                    : static_cast<char>(random() % 256);
    const std::string bytes = storage.substr(offset, length);
    const char* at = storage.data() + offset;
    const std::string label = "round " + std::to_string(round);

    EXPECT_EQ(firstWhitespace(at, length), plainFirstWhitespace(bytes)) << label;
    EXPECT_EQ(lastTokenEnd(at, length), plainLastTokenEnd(bytes)) << label;
    EXPECT_EQ(lastLineEnd(at, length), plainLastLineEnd(bytes)) << label;
    for (const bool after : {false, true}) {
      const RunCount wide = countRun(at, length, after);
      const RunCount plain = plainCount(bytes, after);
      EXPECT_EQ(wide.tokens, plain.tokens) << label;
      EXPECT_EQ(wide.lineFeeds, plain.lineFeeds) << label;
    }
    // The same block, and a copy changed at one place (or none).
    std::string other = bytes;
    if (length > 0 && round % 4 != 0) {
      char& changed = other[random() % length];
      changed = static_cast<char>(static_cast<unsigned char>(changed) ^ (1 + random() % 255));
    }
    EXPECT_EQ(equalLength(at, other.data(), length), plainEqual(bytes, other, length)) << label;
    EXPECT_EQ(equalTokenLength(at, other.data(), length), plainEqualToken(bytes, other, length))
        << label;
  }
}

// The edges where the wide steps meet: a whole block of one token, of
// whitespace, a token ending at the block's last byte or its first.
TEST(RunScan, BlockEdges) {
  const std::string token(100, 'a');
  EXPECT_EQ(firstWhitespace(token.data(), token.size()), 100u);
  EXPECT_EQ(lastTokenEnd(token.data(), token.size()), 0u);
  EXPECT_EQ(countRun(token.data(), token.size(), true).tokens, 1u);
  EXPECT_EQ(countRun(token.data(), token.size(), false).tokens, 0u);
  const std::string blanks(100, '\n');
  EXPECT_EQ(lastTokenEnd(blanks.data(), blanks.size()), 0u);
  EXPECT_EQ(lastLineEnd(blanks.data(), blanks.size()), 100u);
  EXPECT_EQ(countRun(blanks.data(), blanks.size(), false).lineFeeds, 100u);
  const std::string endsLast = std::string(31, 'a') + " ";
  EXPECT_EQ(lastTokenEnd(endsLast.data(), endsLast.size()), 31u);
  const std::string endsFirst = "a" + std::string(47, ' ');
  EXPECT_EQ(lastTokenEnd(endsFirst.data(), endsFirst.size()), 1u);
  // A token start right after a whitespace byte that ends a wide step.
  const std::string across = std::string(15, ' ') + "b" + std::string(15, ' ') + "\tc";
  EXPECT_EQ(countRun(across.data(), across.size(), false).tokens, 2u);
  EXPECT_EQ(equalLength(across.data(), across.data(), 0), 0u);
  // A long equal token, where the widest steps run: to its end, to the
  // first difference, or to the whole block.
  std::string longToken(5000, 'q');
  std::string same = longToken;
  EXPECT_EQ(equalTokenLength(longToken.data(), same.data(), longToken.size()), 5000u);
  same[3001] = 'r';
  EXPECT_EQ(equalTokenLength(longToken.data(), same.data(), longToken.size()), 3001u);
  longToken[2999] = '\v';
  same[2999] = '\v';
  EXPECT_EQ(equalTokenLength(longToken.data(), same.data(), longToken.size()), 2999u);
}

}  // namespace
}  // namespace intcheck
