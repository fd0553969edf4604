// SPDX-License-Identifier: MIT
// The token readers of TokenStream: blank-separated tokens and integers.

#include "framework/numbers/integer_syntax.h"
#include "framework/streams/token_stream.h"
#include "framework/texts/language.h"

namespace intcheck {

// Passes over the bytes of `skipChars`, then gathers bytes up to the first of `stopChars`, which
// stays as the lookahead for the next read. The result is empty when a stop byte or the end comes
// at once.
Text TokenStream::readToken(const CharSet& skipChars, const CharSet& stopChars) {
  skip(skipChars);
  Text token;
  // The end is asked first, since the lookahead is then no byte of the data.
  while (!atEnd() && !stopChars.contains(lookahead)) {
    // The 256th character is refused before it is taken.
    if (token.size() == textLimit)
      streamError(PE, say({"Слишком длинная строка во входном файле"_cp866,
                           "Token too long (more than 255 characters)"_cp866}));
    token.append(next());
  }
  return token;
}

std::int32_t TokenStream::readLongint() {
  skipBlanks();
  // Tested before the token is read, so that an empty rest gets its own message instead of a
  // quoted empty token.
  if (atEnd())
    streamError(PE, say({"Неожиданный конец файла, ожидалось целое число"_cp866,
                         "Unexpected end of file, expected an integer"_cp866}));
  // The blanks are already gone, so nothing is skipped here and the token has at least one byte;
  // "12x 7" gives "12x", judged whole.
  const Text token = readToken(CharSet{}, BlankChars);
  const std::optional<std::int32_t> value = parseLongint(token);
  if (!value)
    streamError(PE, sayWith({"Вместо \"{1}\" ожидалось целое число"_cp866,
                             "Expected an integer, got \"{1}\""_cp866},
                            token));
  return *value;
}

}  // namespace intcheck
