// SPDX-License-Identifier: MIT
// intcheck-verify: probes a jury's checker before a contest, running it as
// its judge would on outputs made to be accepted, rejected or survived; or,
// with --validator, a jury's input validator on inputs made from valid ones.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "verify/command_line.h"
#include "verify/session.h"

int main(int argc, char** argv) {
  using namespace intcheck;
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const verify::CommandLine line = verify::parseCommandLine(arguments);
  if (line.help) {
    static_cast<void>(std::printf("usage: intcheck-verify %s\n       intcheck-verify %s\n",
                                  verify::usageText, verify::validatorUsageText));
    return 0;
  }
  if (!line.fault.empty()) {
    static_cast<void>(std::fprintf(stderr,
                                   "intcheck-verify: %s\nusage: intcheck-verify %s\n"
                                   "       intcheck-verify %s\n",
                                   line.fault.c_str(), verify::usageText,
                                   verify::validatorUsageText));
    return 2;
  }
  platform::prepareForChildren();
  return verify::runSession(line.settings);
}
