// SPDX-License-Identifier: MIT
#include "framework/streams/writer.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck {
namespace {

// What the writer under test handed on, piece by piece.
std::vector<std::string> pieces;

// Each call adds one element, so the size of pieces tells how many times the writer handed bytes
// on.
void keep(const char* bytes, std::size_t count) { pieces.emplace_back(bytes, count); }

std::string joined() {
  std::string all;
  for (const std::string& piece : pieces) all += piece;
  return all;
}

// A writer in static storage, as the framework's are, attached to `keep`.
Writer& freshWriter() {
  // Both tests share this one writer. The flush sends any leftover bytes to the target attached
  // before, and pieces is cleared last, so nothing from an earlier test reaches the next one's
  // checks.
  static Writer writer;
  writer.flush();
  writer.attach(keep);
  pieces.clear();
  return writer;
}

TEST(Writer, WritesTextIntegersAndDecimals) {
  Writer& writer = freshWriter();
  writer.write("? ");
  writer.write(0);
  writer.write(' ');
  writer.write(-7);
  writer.write(' ');
  // INT64_MIN has no positive counterpart in 64 signed bits, so negating it as an int64_t before
  // taking digits would overflow.
  writer.write(std::int64_t{INT64_MIN});
  writer.write(' ');
  writer.write(UINT64_MAX);
  writer.write(' ');
  writer.writeDecimal(2.5, 3);
  writer.write(' ');
  // 0.125 is exact in binary, hence a true tie between 0.12 and 0.13; the expected text takes the
  // even last digit.
  writer.writeDecimal(-0.125, 2);
  writer.write(' ');
  writer.writeDecimal(1e20, 0);
  writer.write(' ');
  writer.writeDecimal(1.5, -4);  // no digits after the point
  writer.writeLine();
  writer.writeLine("=");
  EXPECT_TRUE(pieces.empty()) << "nothing goes out before a flush";
  EXPECT_TRUE(writer.holdsBytes());
  writer.flush();
  EXPECT_FALSE(writer.holdsBytes());
  EXPECT_EQ(joined(),
            "? 0 -7 -9223372036854775808 18446744073709551615 2.500 -0.12 "
            "100000000000000000000 2\n=\n");
  writer.flush();
  EXPECT_EQ(pieces.size(), 1u) << "a flush of nothing hands on nothing";
}

TEST(Writer, HandsOnFullBuffersInOrder) {
  Writer& writer = freshWriter();
  std::string expected;
  for (int i = 0; i < 30000; ++i) {
    writer.write(i);
    writer.write('\n');
    expected += std::to_string(i) + "\n";
  }
  // Ten bytes more than one buffer, so this single write has to be split over at least two pieces.
  const std::string big(Writer::bufferSize + 10, 'b');
  writer.write(big);
  expected += big;
  writer.flush();
  EXPECT_EQ(joined(), expected);
  for (const std::string& piece : pieces) EXPECT_LE(piece.size(), Writer::bufferSize);
  EXPECT_GE(pieces.size(), 3u);
}

}  // namespace
}  // namespace intcheck
