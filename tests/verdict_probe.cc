// verdict_probe: a checker on the framework whose rule is told by its input
// file what to do, so that tests can drive finish and the streams end to end.
//
// The input file begins with one letter:
//   F<code> <comment>  finish(code, comment); the comment is every byte after
//                      the single space, up to the end of the file's data
//   I, O, A            take characters from the input, output or answer
//                      stream until that stream ends the run
//   R                  return from the rule without a verdict

#include "framework/framework.h"

namespace intcheck {
namespace {

[[noreturn]] void drain(TokenStream& stream) {
  for (;;) stream.next();
}

}  // namespace

void checkerRule() {
  if (inputStream.atEnd()) finish(Fail, "probe: empty script");
  switch (inputStream.next()) {
    case 'F': {
      bool negative = false;
      if (!inputStream.atEnd() && inputStream.lookahead == '-') {
        negative = true;
        inputStream.next();
      }
      int code = 0;
      while (!inputStream.atEnd() && inputStream.lookahead >= '0' &&
             inputStream.lookahead <= '9')
        code = code * 10 + (inputStream.next() - '0');
      if (!inputStream.atEnd()) inputStream.next();  // the separating space
      Text comment;
      while (!inputStream.atEnd()) comment.append(inputStream.next());
      finish(static_cast<VerdictCode>(negative ? -code : code), comment);
    }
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
