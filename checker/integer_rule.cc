// intcheck: the jury's integer against the contestant's.

#include "framework/framework.h"

namespace intcheck {

void checkerRule() {
  // The integer readers and the comparison are not built yet. Until they are,
  // a run that gets this far is a checker failure, never a verdict.
  finish(Fail, "Сравнение целых чисел ещё не встроено"_cp866);
}

}  // namespace intcheck
