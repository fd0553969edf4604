// SPDX-License-Identifier: MIT
// verdict_probe: a checker on the framework whose rule is told by its input
// file what to do, so that tests can drive finish and the streams end to end.
//
// The input file begins with one letter:
//   F<code> <comment>  finish(code, comment); the comment is every byte after
//                      the single space, up to the end of the file's data
//   P<number> <comment>  finishPartial(number, comment), the number read as a
//                      whole int (as far as a long long holds it)
//   S<thousandths> <comment>  finishScore(thousandths / 1000, comment)
//   T<text>            throw std::runtime_error(text) out of the rule
//   N                  throw an int (no what()) out of the rule
//   I, O, A            take characters from the input, output or answer
//                      stream until that stream ends the run
//   R                  return from the rule without a verdict

#include <stdexcept>
#include <string>

#include "framework/framework.h"

namespace intcheck {
namespace {

[[noreturn]] void drain(TokenStream& stream) {
  for (;;) stream.next();
}

// An optionally signed decimal number at the front of the input stream.
long long readNumber() {
  bool negative = false;
  if (!inputStream.atEnd() && inputStream.lookahead == '-') {
    negative = true;
    inputStream.next();
  }
  long long value = 0;
  while (!inputStream.atEnd() && inputStream.lookahead >= '0' && inputStream.lookahead <= '9')
    value = value * 10 + (inputStream.next() - '0');
  return negative ? -value : value;
}

// The rest of the input after the single separating space.
Text readComment() {
  if (!inputStream.atEnd()) inputStream.next();
  Text comment;
  while (!inputStream.atEnd()) comment.append(inputStream.next());
  return comment;
}

}  // namespace

void checkerRule() {
  if (inputStream.atEnd()) finish(Fail, "probe: empty script");
  switch (inputStream.next()) {
    case 'F': {
      const long long code = readNumber();
      finish(static_cast<VerdictCode>(code), readComment());
    }
    case 'S': {
      const long long thousandths = readNumber();
      finishScore(static_cast<double>(thousandths) / 1000, readComment());
    }
    case 'P': {
      const long long number = readNumber();
      finishPartial(static_cast<int>(number), readComment());
    }
    case 'T': {
      std::string what;
      while (!inputStream.atEnd()) what += static_cast<char>(inputStream.next());
      throw std::runtime_error(what);
    }
    case 'N':
      throw 7;
    case 'I':
      drain(inputStream);
    case 'O':
      drain(outputStream);
    case 'A':
      drain(answerStream);
    case 'R':
      return;
    default:
      finish(Fail, "probe: unknown script");
  }
}

}  // namespace intcheck
