// What every checker built on the framework runs once the platform's entry
// has prepared the process: the command line accepted and the streams opened
// before the rule runs.

#include "framework/framework.h"
#include "platform/console.h"
#include "platform/entry.h"

namespace intcheck::platform {

void runProgram() {
  prepareConsole();
  startUp();
  checkerRule();
  finish(Fail, "Проверяющая программа не вынесла вердикта"_cp866);
}

}  // namespace intcheck::platform
