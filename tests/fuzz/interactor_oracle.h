// SPDX-License-Identifier: MIT
// What an in-process interactive run (interactor_fuzz.cc) must give, worked
// out without the framework: the guess-the-number rule of the target played
// step by step against the program (interactor_script.h), over a model of
// the exchange as its header describes it (framework/streams/exchange.h):
// the rule's replies are held and go out only before a read of the
// program's output, or at an accepted verdict, where a reply the program can
// no longer take is dropped (a rejection ends the interactor with its
// replies unsent); a read takes every byte the program has written
// so far, and waits while there is none. A wait that nothing can end (the
// program waits for a reply that the rule sends only after more output) is
// how a judge's time limit ends a run: the program is ended there, and the
// rule reads the end of its output.
//
// The verdicts are those of the rule, the streams and the exchange, as the
// Kattis judge message shows them in English: the report line, then on a
// rejection the exchange's last bytes as lines (see exchangeTailLines in
// framework/run/interaction.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/fuzz/integer_oracle.h"
#include "tests/fuzz/interactor_script.h"
#include "tests/support/judge_reading.h"

namespace intcheck::fuzz::interactive {

// What a run must give.
struct ExpectedRun {
  bool accepted = false;
  // The judge message: the report line, and on a rejection the tail's lines.
  std::string judgeMessage;
  // Every reply byte that reached the program, in order.
  std::string received;
  // The moments the program's side acts: the start, then every write of the
  // rule's replies. The program is ended at moment `endedAt` (counted from
  // 0), or never (-1).
  int moments = 0;
  int endedAt = -1;
};

namespace detail {

// Thrown by the model when the run reaches its verdict.
struct Verdict {
  char code;  // 'A', 'W' or 'P'
  std::string comment;
};

inline bool blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The rule's exchange with the program, played out.
class Model {
 public:
  explicit Model(const InteractiveTest& test) : test_(test), program_(test.steps) {}

  ExpectedRun run() {
    act("");
    Verdict verdict{'A', ""};
    try {
      rule();
    } catch (const Verdict& given) {
      verdict = given;
    }
    // An accepted verdict sends what the rule still holds, if the program
    // can take it, before the program's input closes; a rejection ends the
    // interactor at once, and what it held is never sent.
    if (verdict.code == 'A') flush(true);
    ExpectedRun expected;
    expected.accepted = verdict.code == 'A';
    const std::string description = verdict.code == 'A'   ? "ok"
                                    : verdict.code == 'W' ? "WA Wrong answer"
                                                          : "PE Presentation error";
    std::string comment = verdict.comment.substr(0, 255);
    expected.judgeMessage =
        description + (comment.empty() ? "" : " " + testing::judgeGlyphs(comment)) + "\n";
    if (!expected.accepted) expected.judgeMessage += tailLines();
    expected.received = received_;
    expected.moments = moments_;
    expected.endedAt = endedAt_;
    return expected;
  }

 private:
  // ---- The rule --------------------------------------------------------------

  [[noreturn]] static void give(char code, std::string comment) {
    throw Verdict{code, std::move(comment)};
  }

  // A fault of the stream's reading: at the end of the program's output it
  // is the program's ending that is reported.
  [[noreturn]] void streamFault(const std::string& message) {
    if (peek() < 0) give('W', "The program ended its output: " + message);
    give('P', message);
  }

  void skipBlanks() {
    while (blank(peek())) take();
  }

  std::string token() {
    std::string text;
    while (peek() >= 0 && !blank(peek())) {
      if (text.size() == 255) streamFault("Token too long (more than 255 characters)");
      text += static_cast<char>(take());
    }
    return text;
  }

  int integer() {
    skipBlanks();
    if (peek() < 0) streamFault("Unexpected end of file, expected an integer");
    const std::string text = token();
    const std::optional<std::int32_t> value = documentedInteger(text);
    if (!value) streamFault("Expected an integer, got \"" + text + "\"");
    return *value;
  }

  // The target's rule, as interactor_fuzz.cc has it.
  void rule() {
    int queries = 0;
    for (;;) {
      skipBlanks();
      if (peek() < 0) give('W', "The program ended its output without giving the number");
      const std::string kind = token();
      const bool final = kind == "!";
      if (!final && kind != "?") give('P', "Expected \"?\" or \"!\", got \"" + kind + "\"");
      const int guess = integer();
      if (final) {
        if (guess != test_.secret)
          give('W', "The answer " + std::to_string(guess) + " is not the number");
        give('A', "The number found in " + std::to_string(queries) + " queries");
      }
      if (++queries > test_.limit)
        give('W', "More than " + std::to_string(test_.limit) + " queries");
      held_ += guess < test_.secret ? "<\n" : guess > test_.secret ? ">\n" : "=\n";
    }
  }

  // ---- The stream and the exchange ---------------------------------------------

  // The next byte of the program's output as the rule sees it, or -1 at the
  // end of its data: the end of the output, or a byte 26.
  int peek() {
    if (taken_ == read_.size() && !ended_) refill();
    if (taken_ == read_.size()) return -1;
    const auto byte = static_cast<unsigned char>(read_[taken_]);
    return byte == 26 ? -1 : byte;
  }

  int take() {
    const int byte = peek();
    ++taken_;
    return byte;
  }

  // A read of the program's output, after the replies held have gone out.
  void refill() {
    flush(false);
    if (pipe_.empty() && program_.outputOpen()) {
      // Nothing to read, and the program waits for a reply: only the end of
      // the program ends this wait. It is ended at the last moment it acted,
      // which is the same for the rule: the program did nothing since.
      endedAt_ = moments_ - 1;
      apply(program_.end());
    }
    if (pipe_.empty()) {
      ended_ = true;
      return;
    }
    const std::size_t count = std::min<std::size_t>(pipe_.size(), 65536);
    passed_.emplace_back(false, pipe_.substr(0, count));
    read_ += pipe_.substr(0, count);
    pipe_.erase(0, count);
  }

  // The replies held, out to the program. A program whose input has closed
  // takes none: that is the program's fault while the rule goes on, and
  // drops them at the verdict.
  void flush(bool atVerdict) {
    if (held_.empty()) return;
    if (!program_.inputOpen()) {
      if (atVerdict) return;
      give('W', "The program closed its input while a reply was being sent");
    }
    passed_.emplace_back(true, held_);
    received_ += held_;
    const std::string arrived = std::move(held_);
    held_.clear();
    act(arrived);
  }

  // A moment of the program's side: the replies arrive and it goes on.
  void act(std::string_view arrived) {
    apply(program_.advance(arrived));
    ++moments_;
  }

  void apply(const ProgramMoves& moves) { pipe_ += moves.written; }

  // The tail's lines: the last 1024 bytes that passed, a line for each run of
  // bytes in one direction up to a line feed, "< " before the program's,
  // "> " before the replies, each byte as a judge's glyph.
  std::string tailLines() const {
    std::vector<std::pair<bool, char>> bytes;
    for (const auto& [toProgram, piece] : passed_)
      for (const char c : piece) bytes.emplace_back(toProgram, c);
    if (bytes.size() > 1024) bytes.erase(bytes.begin(), bytes.end() - 1024);
    std::string lines;
    bool open = false;
    bool direction = false;
    for (const auto& [toProgram, c] : bytes) {
      if (open && toProgram != direction) {
        lines += '\n';
        open = false;
      }
      if (!open) {
        lines += toProgram ? "> " : "< ";
        open = true;
        direction = toProgram;
      }
      if (c == '\n') {
        lines += '\n';
        open = false;
        continue;
      }
      lines += testing::judgeGlyphs(std::string(1, c));
    }
    if (open) lines += '\n';
    return lines;
  }

  const InteractiveTest& test_;
  ProgramSide program_;
  std::string pipe_;    // written by the program, not yet read
  std::string read_;    // read by the exchange
  std::size_t taken_ = 0;  // of read_, taken by the rule
  bool ended_ = false;  // the read met the end of the output
  std::string held_;    // replies the rule has written, not yet sent
  std::string received_;
  std::vector<std::pair<bool, std::string>> passed_;  // (to the program, bytes)
  int moments_ = 0;
  int endedAt_ = -1;
};

}  // namespace detail

// The run the test must give.
inline ExpectedRun expectedRun(const InteractiveTest& test) {
  return detail::Model(test).run();
}

}  // namespace intcheck::fuzz::interactive
