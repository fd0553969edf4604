// SPDX-License-Identifier: MIT
// Runs an interactor built on the framework with a contestant's program as
// each judge does, and reads the run as that judge reads it: the native
// runner as a jury starts it; Kattis, DOMjudge, CMS and ejudge each with the
// program as a child of the harness, on the pipes, folders and arguments
// that judge gives, the program under a wall-time limit, and the verdict
// decided from the two ends in the judge's order. Every process of a run is
// under a hard bound too (hardBoundSeconds): a run that needed it is a hang,
// and says so (InteractionEnd::bounded).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace intcheck::testing {

// The wall time after which every process of a run still running is
// killed: far beyond any time limit of a test, so that only a hang meets it.
inline constexpr double hardBoundSeconds = 10;

struct InteractionSetup {
  // The program the judge runs as its interactor: bin/NAME for the native
  // runner, judges/kattis/NAME/run for Kattis and DOMjudge,
  // judges/cms/NAME/manager, judges/ejudge/NAME-ejudge.
  std::string interactor;
  std::string inputFile;
  std::string answerFile;
  // The contestant's program and its arguments: argv, the path first.
  std::vector<std::string> program;
  // The program's wall-time limit (the native runner's time_limit word).
  double timeLimitSeconds = 1;
  // Option words, where the judge has a channel for them: INTCHECK_OPTIONS
  // for the native runner (after time_limit) and ejudge, the arguments after
  // the feedback folder for Kattis; DOMjudge and CMS pass none.
  std::string words;
  // Kattis and DOMjudge: the most passes of the problem. An accepted pass
  // that leaves nextpass.in in its feedback folder is followed by another
  // on that input, with a fresh program and feedback folder; one that leaves
  // it when no pass is left is a judge error.
  int passLimit = 1;
};

// Which of the two processes the judge saw end first.
enum class FirstEnd { Interactor, Program, Together };

struct InteractionEnd {
  // The judge's verdict, in its own words:
  //   native    accepted, wrong answer, presentation error, time limit,
  //             program failed, interactor failure (exit 0 to 5), "exit N"
  //   Kattis    accepted, wrong answer, time limit, run-time error, judge error
  //   DOMjudge  correct, wrong-answer, timelimit, run-error, judge-error
  //   CMS       1.0, "0.0" (the manager's outcome), "0.0 (exit status)" (the
  //             program ended with a signal or a status other than 0),
  //             "0.0 (time)" (killed at its wall-time limit), evaluation failed
  //   ejudge    OK, WA, PE, time limit, run-time error, check failed
  // and, for any of the four judges, "hang" when the hard bound ended a
  // process.
  std::string verdict;
  // Which process ended first; the native runner has only its own end.
  FirstEnd first = FirstEnd::Together;
  // How each ended: "exit 0", "signal 13", "time limit" (killed at it),
  // "hard bound" (killed at hardBoundSeconds).
  std::string programEnd;
  std::string interactorEnd;
  // What the jury reads: the native runner's standard error, Kattis's and
  // DOMjudge's judgemessage.txt, the manager's standard error (its message
  // line, then ADMIN_MESSAGE lines), the ejudge interactor's standard error.
  std::string report;
  // CMS: the manager's standard output, its outcome line.
  std::string outcome;
  // Kattis and DOMjudge: the input of each pass run, in order; the other
  // fields are the last pass's.
  std::vector<std::string> passInputs;
  // True when any process of the run had to be ended by the hard bound.
  bool bounded = false;
};

// The native runner: INTERACTOR INPUT ANSWER -- PROGRAM..., with
// INTCHECK_OPTIONS "time_limit <limit> <words>", read by its exit status.
InteractionEnd runNative(const InteractionSetup& setup);

// Kattis: the interactor's standard input the program's output, its standard
// output the program's input; the harness keeps a copy of the writing end of
// the program's output until the program ends, and both start with SIGPIPE
// at its default. Arguments INPUT ANSWER FEEDBACK/ WORDS.... The interactor
// ending first with 43 is a wrong answer; then the program's time limit, its
// failure (a signal or a status other than 0); then 42 accepted, 43 a wrong
// answer, anything else a judge error. Which ended first is taken at each
// one's exit call, held until the harness has seen it (a seccomp filter on
// the harness's thread that starts them; a test fails where the system
// refuses one), so that a process's end is never seen after an end it
// caused; a process that a signal ends is seen once it is over.
InteractionEnd runKattis(const InteractionSetup& setup);

// DOMjudge: as Kattis, but the bytes pass through a proxy of the harness that
// copies one piece at a time (read from one side, write it whole to the
// other, blocking); arguments INPUT ANSWER FEEDBACK (no "/", no words), the
// interactor's folder the pass's own.
InteractionEnd runDomjudge(const InteractionSetup& setup);

// CMS (Communication, one process): two named pipes; the manager started as
// MANAGER FROM_USER TO_USER < INPUT, the program with its standard input
// opened on TO_USER first, then its output on FROM_USER, SIGPIPE at its
// default. The manager failing is a failed evaluation; then the program's
// failure, then its time; then the manager's outcome.
InteractionEnd runCms(const InteractionSetup& setup);

// ejudge: pipes as Kattis, without the copy; the interactor started as
// INTERACTOR INPUT OUTPUT ANSWER PID, the program with SIGPIPE ignored. The
// program's end decides first (its time, then a signal or a status other
// than 0), then the interactor's status: 0 is followed by
// intcheck-ejudge-after-interactor when bin/ has it, 5 WA, 4 PE, anything
// else check failed.
InteractionEnd runEjudge(const InteractionSetup& setup);

// The judges, in the order of the tests' tables.
enum class Judge { Native, Kattis, Domjudge, Cms, Ejudge };
inline constexpr Judge allJudges[] = {Judge::Native, Judge::Kattis, Judge::Domjudge, Judge::Cms,
                                      Judge::Ejudge};

// "native", "kattis", "domjudge", "cms", "ejudge".
const char* judgeName(Judge judge);
void PrintTo(Judge judge, std::ostream* out);

// The run of `judge`, one of the five above.
InteractionEnd runAs(Judge judge, const InteractionSetup& setup);

// "the interactor", "the program", "both at once".
const char* firstEndName(FirstEnd first);

}  // namespace intcheck::testing
