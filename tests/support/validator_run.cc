// SPDX-License-Identifier: MIT
#include "tests/support/validator_run.h"

namespace intcheck::testing {

// The result is more than a trace label: validatorProgram appends it to the target name, so
// changing a string here changes which executable is run.
std::string protocolName(ValidatorProtocol protocol) {
  switch (protocol) {
    case ValidatorProtocol::Native: return "native";
    case ValidatorProtocol::Kattis: return "kattis";
    case ValidatorProtocol::Ejudge: return "ejudge";
  }
  return "?";
}

// For example, "sum" stays "sum" for Native and becomes "sum-kattis" for Kattis.
std::string validatorProgram(const std::string& name, ValidatorProtocol protocol) {
  return builtProgram(protocol == ValidatorProtocol::Native ? name
                                                            : name + "-" + protocolName(protocol));
}

RunResult runValidator(const std::string& name, ValidatorProtocol protocol,
                       const ValidatorCall& call) {
  RunSetup setup;
  setup.asNobody = call.asNobody;
  setup.limits = call.limits;
  std::string joined;
  // The separator goes in only once something has been joined, so {"a", "b"} gives "a b" with no
  // leading space.
  for (const std::string& word : call.words) joined += (joined.empty() ? "" : " ") + word;
  if (protocol == ValidatorProtocol::Kattis) {
    setup.arguments = call.words;
    setup.standardInput = readFile(call.input);
  } else {
    setup.arguments = {call.input};
    // The test is on the list, not the joined text: a single empty word still sets the variable,
    // to an empty value.
    if (!call.words.empty()) setup.environment.push_back("INTCHECK_OPTIONS=" + joined);
    // An ejudgeInput that is set but empty still counts as set, so the program then gets empty
    // standard input; Native ignores the field.
    setup.standardInput = protocol == ValidatorProtocol::Ejudge && call.ejudgeInput
                              ? *call.ejudgeInput
                              : readFile(call.input);
  }
  const std::string program = validatorProgram(name, protocol);
  return runProgram(call.asNobody ? reachableByNobody(program) : program, setup);
}

int validStatus(ValidatorProtocol protocol) {
  return protocol == ValidatorProtocol::Kattis ? 42 : 0;
}

int invalidStatus(ValidatorProtocol protocol) {
  return protocol == ValidatorProtocol::Kattis ? 43 : 1;
}

// Here ejudge is the odd one out, and Kattis shares 5 with Native.
int failedStatus(ValidatorProtocol protocol) {
  return protocol == ValidatorProtocol::Ejudge ? 6 : 5;
}

int statusOf(ExpectedVerdict verdict, ValidatorProtocol protocol) {
  switch (verdict) {
    case ExpectedVerdict::Valid: return validStatus(protocol);
    case ExpectedVerdict::Invalid: return invalidStatus(protocol);
    case ExpectedVerdict::Failed: return failedStatus(protocol);
  }
  return -1;
}

// `line` comes without its line feed and is ignored when `valid` is true.
std::string validatorReport(ValidatorProtocol protocol, bool valid, const std::string& line) {
  if (valid) return protocol == ValidatorProtocol::Native ? "ok\n" : "";
  return line + "\n";
}

}  // namespace intcheck::testing
