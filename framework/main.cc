// The entry of every checker built on the framework: the process is prepared,
// the command line accepted and the streams opened before the rule runs.

#include "framework/framework.h"
#include "platform/console.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  using namespace intcheck;
  platform::prepareProcess(argc, argv);
  platform::prepareConsole();
  startUp();
  checkerRule();
  finish(Fail, "Проверяющая программа не вынесла вердикта"_cp866);
}
