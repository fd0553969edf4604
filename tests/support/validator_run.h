// SPDX-License-Identifier: MIT
// Runs a validator program built by intcheck_add_validator as each judge
// calls it: the native program and the ejudge one on a named file, with the
// words in INTCHECK_OPTIONS, and the Kattis one with the words as arguments
// and the file's bytes on standard input.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace intcheck::testing {

// The validator protocols, each with the exit statuses its judge reads.
enum class ValidatorProtocol { Native, Kattis, Ejudge };

// The protocols in the order of intcheck_add_validator's programs.
inline constexpr ValidatorProtocol validatorProtocols[] = {
    ValidatorProtocol::Native, ValidatorProtocol::Kattis, ValidatorProtocol::Ejudge};

// The protocol's name in a test's trace: "native", "kattis", "ejudge".
std::string protocolName(ValidatorProtocol protocol);

// The program of validator `name` in `protocol`: name, name-kattis,
// name-ejudge, in this build's bin/ folder.
std::string validatorProgram(const std::string& name, ValidatorProtocol protocol);

// One call of a validator.
struct ValidatorCall {
  // The input file: named on the command line (native, ejudge); its bytes on
  // standard input (Kattis, as the judge redirects it; a file that cannot be
  // read gives an empty standard input).
  std::string input;
  // The words: INTCHECK_OPTIONS joined by spaces (native, ejudge), each an
  // argument (Kattis). None leaves INTCHECK_OPTIONS unset.
  std::vector<std::string> words;
  // ejudge's standard input, which a named file must win over; when unset
  // it is the input's bytes, as ejudge gives them.
  std::optional<std::string> ejudgeInput;
  // Run as nobody, so that file modes count.
  bool asNobody = false;
  // Limits set just before exec (a judge's file-size limit, say).
  std::vector<ResourceLimit> limits;
};

// Runs validator `name` in `protocol` to its end.
RunResult runValidator(const std::string& name, ValidatorProtocol protocol,
                       const ValidatorCall& call);

// The status of each verdict in `protocol`: valid, invalid, the validator's
// failure (Kattis: the one its programs give).
int validStatus(ValidatorProtocol protocol);
int invalidStatus(ValidatorProtocol protocol);
int failedStatus(ValidatorProtocol protocol);

// What a table of cases expects of a validator, and its status in
// `protocol`.
enum class ExpectedVerdict { Valid, Invalid, Failed };
int statusOf(ExpectedVerdict verdict, ValidatorProtocol protocol);

// What a run leaves on standard error: the native program says "ok" for a
// valid input, the others nothing; every other verdict is its report line,
// ended by a line feed.
std::string validatorReport(ValidatorProtocol protocol, bool valid, const std::string& line);

}  // namespace intcheck::testing
