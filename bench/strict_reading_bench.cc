// SPDX-License-Identifier: MIT
// The rule that bench/run-strict times: it reads the input file with the
// strict readers as a validator would, in the layout the answer file names
// (1, 2 or 3), and accepts.
//   1  integers in [-10^9, 10^9], ten to a line, each space and newline read
//   2  decimals in [0, 1000] with exactly six digits after the point, alike
//   3  lines of one word of a-z, 1 to 20 bytes
#include "framework/framework.h"

namespace intcheck {

void checkerRule() {
  const std::int64_t layout = readInteger(answerStream, 1, 3, "layout");
  TokenStream& in = inputStream;
  std::int64_t sum = 0;
  double total = 0;
  while (!in.atEnd()) {
    if (layout == 3) {
      sum += static_cast<std::int64_t>(readLine(in, "a-z", 1, 20, "word"));
      continue;
    }
    for (int i = 0; i < 10; ++i) {
      if (i > 0) readSpace(in);
      if (layout == 1)
        sum += readInteger(in, -1000000000, 1000000000, "a");
      else
        total += readDecimal(in, "0", "1000", "x", 6);
    }
    readNewline(in);
  }
  readEnd(in);
  // The sums are used, so that no read can be left out.
  finish(sum == 1 && total == 1 ? WA : Ok, "");
}

}  // namespace intcheck
