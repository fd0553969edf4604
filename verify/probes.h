// SPDX-License-Identifier: MIT
// The probes intcheck-verify runs a checker on, in the order it runs them:
// their names, their families and what each family expects of the checker.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace intcheck::verify {

// What a family of probes expects of the checker, and what a verdict
// against it costs.
enum class Family : std::uint8_t {
  MustAccept,    // a right output: FAIL when rejected
  Lenient,       // a right output laid out loosely: WARN when rejected
  MustReject,    // a wrong output: FAIL when accepted
  ShouldReject,  // most likely wrong: WARN when accepted, FAIL with --one-answer
  MustSurvive,   // a huge or hostile output: any verdict but a fault passes
  Steady,        // the right output again: the same verdict as the first time
};

// How a probe's bytes are made.
enum class Making : std::uint8_t {
  Right,            // the right output itself
  File,             // an --accepted or --rejected file as it is
  NoFinalNewline,   // without the line ends at its end
  ExtraNewline,     // one more line end at the end
  Crlf,             // every line end CR LF
  TrailingSpaces,   // a space before each line end, and at the end of an unended last line
  BlankLine,        // the last line ended, then a line of one space
  Empty,            // nothing
  Whitespace,       // a space and a line end
  Random,           // 1 KiB of bytes from a fixed seed
  Nul,              // the first token, then NUL and "junk", then the rest
  NulLast,          // the last token, then NUL and "junk", then the rest
  LastRemoved,      // the last token and the blanks before it removed
  ExtraToken,       // " 0" after the last token
  Glued,            // "abc" right after the last token
  FirstChanged,     // the first token's number off by at least one, or a letter changed
  Doubled,          // the first token, a space, then the first token again
  Overflow,         // the first integer token plus 2^32
  Digits,           // big: digits, no blank
  Blanks,           // big: blanks only
  Tokens,           // big: short tokens on short lines
  Bytes,            // big: every byte value 0 to 255 in turn
  Line,             // big: short tokens on one line
  Bom,              // the right output after a UTF-8 byte order mark
  Again,            // the right output, run twice more
};

struct Probe {
  std::string name;  // "accept:right", "reject:file:2", ...
  Family family = Family::MustAccept;
  Making making = Making::Right;
  std::string file;  // for Making::File: the file named on the command line
  // True for the probes of the output limit's size, made just before their
  // run and removed after it.
  bool big = false;
};

// Every probe in order: the right output, each --accepted file
// (accept:file:1 on), the lenient layouts, the must-reject probes with each
// --rejected file (reject:file:1 on), the should-reject probes, the big
// ones, and `steady` last.
std::vector<Probe> probeList(const std::vector<std::string>& acceptedFiles,
                             const std::vector<std::string>& rejectedFiles);

// What a probe's verdict is held against.
enum class Expected : std::uint8_t { Accepted, Rejected, Either };

// What a family expects; Steady expects what the right output got, which
// its caller knows, and is Either here.
Expected expectedOf(Family family);

// "accepted", "rejected" or "either".
std::string_view expectedName(Expected expected);

// The probes run so far, for telling a probe whose bytes an earlier one
// (the right output first) already had: such a probe is skipped.
class ProbeLedger {
 public:
  // Records a probe that was run: its name, where its bytes are and their
  // length.
  void add(std::string name, std::string path, std::uint64_t size);

  // The name of the first probe recorded with the same bytes as a new one
  // `size` bytes long: of the same length, and with `sameBytesAs(path)` true
  // for its path, the caller's exact comparison, which is asked only about
  // probes of the same length. None when there is none.
  std::optional<std::string> earlierSame(
      std::uint64_t size, const std::function<bool(const std::string& path)>& sameBytesAs) const;

 private:
  struct Entry {
    std::string name;
    std::string path;
    std::uint64_t size = 0;
  };
  std::vector<Entry> entries_;
};

}  // namespace intcheck::verify
