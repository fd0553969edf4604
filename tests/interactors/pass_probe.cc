// SPDX-License-Identifier: MIT
// A multi-pass interactor for the tests: the input holds K, the passes left.
// The program is sent K and must send it back; while K is above 1, the next
// pass's input is K - 1. A program that sends back another number gets a
// wrong answer.

#include <cstdint>

#include <intcheck/interactor.h>

namespace intcheck {
namespace {

Text decimal(std::int32_t value) {
  Text shown;
  appendDecimal(shown, value);
  return shown;
}

}  // namespace

void interactorRule() {
  const std::int32_t left = inputStream.readLongint();
  toContestant.write(left);
  toContestant.writeLine();
  const std::int32_t echoed = fromContestant.readLongint();
  if (echoed != left)
    finish(WA, sayWith({"Ожидалось {1}, получено {2}"_cp866, "Expected {1}, got {2}"_cp866},
                       decimal(left), decimal(echoed)));
  if (left > 1) {
    Writer& next = nextPass();
    next.write(left - 1);
    next.writeLine();
  }
  finish(Ok, sayWith({"Осталось проходов: {1}"_cp866, "Passes left: {1}"_cp866},
                     decimal(left - 1)));
}

}  // namespace intcheck
