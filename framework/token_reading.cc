// The token readers of TokenStream: blank-separated tokens and integers.

#include "framework/integer_syntax.h"
#include "framework/token_stream.h"

namespace intcheck {

Text TokenStream::readToken(const CharSet& skipChars, const CharSet& stopChars) {
  skip(skipChars);
  Text token;
  while (!atEnd() && !stopChars.contains(lookahead)) {
    // The 256th character is refused before it is taken.
    if (token.size() == 255)
      streamError(PE, "Слишком длинная строка во входном файле"_cp866);
    token.append(next());
  }
  return token;
}

std::int32_t TokenStream::readLongint() {
  skipBlanks();
  if (atEnd()) streamError(PE, "Неожиданный конец файла, ожидалось целое число"_cp866);
  const Text token = readToken(CharSet{}, BlankChars);
  const std::optional<std::int32_t> value = parseLongint(token);
  if (!value)
    streamError(PE, "Вместо \""_cp866 + token + "\" ожидалось целое число"_cp866);
  return *value;
}

}  // namespace intcheck
