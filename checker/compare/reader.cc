// SPDX-License-Identifier: MIT
#include "checker/compare/reader.h"

#include "framework/framework.h"

namespace intcheck::comparator {

// Examines the answer's first bytes, the lookahead plus the buffer, before taking any: FF FE or FE
// FF fails the run, EF BB BF is passed. An empty file gives 0, which matches no mark.
// takeBuffered(2) takes the lookahead too, hence three bytes.
void passAnswerByteOrderMark() {
  const unsigned char first = answerStream.atEnd() ? 0 : answerStream.lookahead;
  const std::string_view after = answerStream.buffered();
  if ((first == 0xFF && !after.empty() && static_cast<unsigned char>(after[0]) == 0xFE) ||
      (first == 0xFE && !after.empty() && static_cast<unsigned char>(after[0]) == 0xFF))
    answerStream.streamError(Fail, say({"Файл ответа в кодировке UTF-16"_cp866,
                                        "The answer file is in UTF-16"_cp866}));
  if (first == 0xEF && after.size() >= 2 && static_cast<unsigned char>(after[0]) == 0xBB &&
      static_cast<unsigned char>(after[1]) == 0xBF)
    answerStream.takeBuffered(2);
}

}  // namespace intcheck::comparator
