// SPDX-License-Identifier: MIT
#include "framework/scans/blank_scan.h"

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck {
namespace {

using Scan = std::size_t (*)(const unsigned char*, std::size_t);

struct Implementation {
  const char* name;
  Scan scan;
};

// Every implementation this build can run on this processor, the one the
// streams use first.
std::vector<Implementation> implementations() {
  std::vector<Implementation> all = {{"blankRunLength", blankRunLength},
                                     {"wordwise", blankScan::wordwise}};
  if (blankScan::haveSse2()) all.push_back({"sse2", blankScan::sse2});
  if (blankScan::haveAvx2()) all.push_back({"avx2", blankScan::avx2});
  return all;
}

// The answer worked out by hand: a blank is one of four codes.
std::size_t expectedRun(const std::vector<unsigned char>& bytes, std::size_t from,
                        std::size_t count) {
  std::size_t run = 0;
  while (run < count) {
    const unsigned char byte = bytes[from + run];
    if (byte != ' ' && byte != '\t' && byte != '\n' && byte != '\r') break;
    ++run;
  }
  return run;
}

// A run of blanks of every length up to a few wide steps, at every start
// within a word, ended by each kind of byte a wide test could mistake for a
// blank (or by the end of the block).
TEST(BlankScan, RunEndsAtTheFirstOtherByte) {
  const unsigned char enders[] = {0,   8,    11,   12,   14,   26,   31,  33,
                                  'a', 0x7F, 0x80, 0x89, 0x8A, 0x8D, 0xA0, 0xFF};
  const unsigned char blanks[] = {' ', '\t', '\n', '\r'};
  for (const auto& implementation : implementations()) {
    SCOPED_TRACE(implementation.name);
    for (std::size_t start = 0; start < 16; ++start) {
      for (std::size_t length = 0; length <= 150; ++length) {
        for (const unsigned char ender : enders) {
          std::vector<unsigned char> bytes(start + length + 20, 'q');
          for (std::size_t i = 0; i < length; ++i)
            bytes[start + i] = blanks[(i * 7 + start) % 4];
          bytes[start + length] = ender;
          ASSERT_EQ(implementation.scan(bytes.data() + start, length + 1 + (ender % 5)),
                    length)
              << "start " << start << " length " << length << " ender "
              << int{ender};
          // The block may also end right at the run's end.
          ASSERT_EQ(implementation.scan(bytes.data() + start, length), length)
              << "start " << start << " length " << length;
        }
      }
    }
  }
}

// Random blocks, mostly blanks with a few other bytes, against the answer
// worked out by hand at every start and length.
TEST(BlankScan, AgreesOnRandomBlocks) {
  std::mt19937 random(20261222);
  const unsigned char blanks[] = {' ', '\t', '\n', '\r'};
  for (int round = 0; round < 200; ++round) {
    std::vector<unsigned char> bytes(300);
    const unsigned otherOneIn = 1 + round % 120;
    for (auto& byte : bytes)
      byte = random() % otherOneIn == 0 ? static_cast<unsigned char>(random())
                                        : blanks[random() % 4];
    for (const auto& implementation : implementations()) {
      for (std::size_t from = 0; from < 40; ++from) {
        const std::size_t count = random() % (bytes.size() - from + 1);
        ASSERT_EQ(implementation.scan(bytes.data() + from, count),
                  expectedRun(bytes, from, count))
            << implementation.name << " round " << round << " from " << from;
      }
    }
  }
}

}  // namespace
}  // namespace intcheck
