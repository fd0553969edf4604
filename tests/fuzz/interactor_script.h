// SPDX-License-Identifier: MIT
// The contestant's side of the in-process interactive runs
// (interactor_fuzz.cc): a test decoded from the fuzzer's bytes, and the
// program those bytes describe, which writes its output in pieces, waits
// for replies between them and closes its input or output where they say.
// The live run and the reference (interactor_oracle.h) both play the program
// through ProgramSide, so that they cannot disagree on what it does; they
// differ in the interactor, which one runs and the other works out.
//
// The bytes: the first is the secret number, the second's low three bits the
// query limit (0 to 7); the rest is the program's output, except that the
// byte 0xFF followed by
//   'r'  waits for one more reply line before going on;
//   'i'  closes the program's input (a reply sent later finds it closed);
//   'o'  closes its output (what it would write later is lost);
// and 0xFF before any other byte is itself output (the byte after it is
// read as usual). At the end of the bytes the program ends: its input and
// output close. A wait for a reply after the input has closed, or after the
// interactor has closed it, does not wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace intcheck::fuzz::interactive {

// The marker byte and the three steps it introduces.
inline constexpr unsigned char marker = 0xFF;
inline constexpr char awaitMark = 'r';
inline constexpr char closeInputMark = 'i';
inline constexpr char closeOutputMark = 'o';

// The most output one test writes, so that all of it fits the pipe's room
// before the exchange enlarges it (64 KiB): the program's side never waits
// to write.
inline constexpr std::size_t outputLimit = 60000;

// One step of the program.
struct ProgramStep {
  enum class Kind : std::uint8_t { Write, AwaitReply, CloseInput, CloseOutput };
  Kind kind = Kind::Write;
  std::string bytes;  // what Write writes, never empty
};

// A test: the input file's two numbers and the program.
struct InteractiveTest {
  int secret = 0;
  int limit = 0;
  std::vector<ProgramStep> steps;
};

// The test the bytes describe; fewer than two bytes give secret 0, limit 0
// and a program that writes nothing. Output past outputLimit is dropped.
inline InteractiveTest decodeTest(std::string_view data) {
  InteractiveTest test;
  if (data.size() < 2) return test;
  test.secret = static_cast<unsigned char>(data[0]);
  test.limit = static_cast<unsigned char>(data[1]) & 7;
  std::size_t written = 0;
  const auto write = [&](char byte) {
    if (written == outputLimit) return;
    ++written;
    if (test.steps.empty() || test.steps.back().kind != ProgramStep::Kind::Write)
      test.steps.push_back({ProgramStep::Kind::Write, ""});
    test.steps.back().bytes += byte;
  };
  for (std::size_t at = 2; at < data.size(); ++at) {
    const auto byte = static_cast<unsigned char>(data[at]);
    const char next = at + 1 < data.size() ? data[at + 1] : '\0';
    if (byte != marker ||
        (next != awaitMark && next != closeInputMark && next != closeOutputMark)) {
      write(static_cast<char>(byte));
      continue;
    }
    ++at;
    test.steps.push_back({next == awaitMark        ? ProgramStep::Kind::AwaitReply
                          : next == closeInputMark ? ProgramStep::Kind::CloseInput
                                                   : ProgramStep::Kind::CloseOutput,
                          ""});
  }
  return test;
}

// What the program does at one moment: bytes it writes, then the ends it
// closes.
struct ProgramMoves {
  std::string written;
  bool closeInput = false;
  bool closeOutput = false;
};

// The program as it runs: it goes on with its steps whenever replies
// arrive, as far as it can without a reply it has not received.
class ProgramSide {
 public:
  explicit ProgramSide(const std::vector<ProgramStep>& steps) : steps_(steps) {}

  // Takes the reply bytes that have arrived since the last call (none at the
  // start), then goes on: writes while its output is open, closes what its
  // steps close, stops at a wait for a reply line not yet received (none
  // once its input has closed), and at the end of its steps ends, closing
  // both. What it did is returned; closing an end twice is never asked.
  ProgramMoves advance(std::string_view arrived) {
    for (const char c : arrived) lines_ += c == '\n' ? 1 : 0;
    ProgramMoves moves;
    for (; next_ < steps_.size(); ++next_) {
      const ProgramStep& step = steps_[next_];
      if (step.kind == ProgramStep::Kind::Write) {
        if (outputOpen_) moves.written += step.bytes;
      } else if (step.kind == ProgramStep::Kind::AwaitReply) {
        if (inputOpen_ && !inputEnded_ && lines_ <= awaited_) return moves;
        ++awaited_;
      } else if (step.kind == ProgramStep::Kind::CloseInput) {
        closeInput(moves);
      } else {
        closeOutput(moves);
      }
    }
    closeInput(moves);
    closeOutput(moves);
    return moves;
  }

  // Its input has reached its end (the interactor closed it): no wait waits
  // any more, and it goes on to the end of its steps, where it ends.
  ProgramMoves inputEnded() {
    inputEnded_ = true;
    return advance("");
  }

  // Ends the program where it stands, as a judge ends one that waits for
  // ever: both ends close, and no step runs any more.
  ProgramMoves end() {
    ProgramMoves moves;
    next_ = steps_.size();
    closeInput(moves);
    closeOutput(moves);
    return moves;
  }

  bool inputOpen() const { return inputOpen_; }
  bool outputOpen() const { return outputOpen_; }

 private:
  void closeInput(ProgramMoves& moves) {
    moves.closeInput = moves.closeInput || inputOpen_;
    inputOpen_ = false;
  }
  void closeOutput(ProgramMoves& moves) {
    moves.closeOutput = moves.closeOutput || outputOpen_;
    outputOpen_ = false;
  }

  const std::vector<ProgramStep>& steps_;
  std::size_t next_ = 0;     // the step it is at
  std::size_t lines_ = 0;    // reply lines received
  std::size_t awaited_ = 0;  // waits passed
  bool inputOpen_ = true;
  bool inputEnded_ = false;  // the interactor has closed the program's input
  bool outputOpen_ = true;
};

}  // namespace intcheck::fuzz::interactive
