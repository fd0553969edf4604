// SPDX-License-Identifier: MIT
// seqcheck: the jury's answer is a sequence of integers with its length
// first; the contestant must print the same length and then the same
// integers, in order, with nothing but blanks after them. Line breaks and the
// written form of each number are free: "3 1 2 3" and "3\n+1\n$2\n003" are
// the same answer. Every comment is written in Russian and in English; the
// option words `language en` choose English.

#include <cstdint>

#include <intcheck/framework.h>

namespace intcheck {

namespace {

// `value` in decimal, "-" before a negative one, to put into a comment.
Text decimal(int value) {
  Text text;
  appendDecimal(text, value);
  return text;
}

}  // namespace

void checkerRule() {
  // The checker takes no flags of its own (`language` is the framework's):
  // a judge that passes any was set up for another checker.
  refuseRuleArguments();
  // The jury's length first: a broken answer file is the jury's failure,
  // whatever the contestant wrote.
  const std::int32_t length = answerStream.readLongint();
  if (length < 0)
    answerStream.streamError(Fail, say({"Длина последовательности меньше нуля"_cp866,
                                        "Negative sequence length"_cp866}));

  const std::int32_t outputLength = outputStream.readLongint();
  if (outputLength != length)
    finish(WA, sayWith({"Длина последовательности {1}, ожидалась {2}"_cp866,
                        "Sequence length {1}, expected {2}"_cp866},
                       decimal(outputLength), decimal(length)));

  for (std::int32_t index = 1; index <= length; ++index) {
    // A short answer file ends the run here as a checker failure that names
    // it; a short output as a presentation error.
    const std::int32_t expected = answerStream.readLongint();
    const std::int32_t given = outputStream.readLongint();
    // Two placeholders at most: the expected value goes at the end, where
    // both languages put it.
    if (given != expected)
      finish(WA, sayWith({"Элемент {1}: {2}, ожидалось "_cp866,
                          "Element {1}: {2}, expected "_cp866},
                         decimal(index), decimal(given)) +
                     decimal(expected));
  }
  // finish turns this into PE when anything but blanks follows the sequence.
  finish(Ok, "");
}

}  // namespace intcheck
