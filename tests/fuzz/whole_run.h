// SPDX-License-Identifier: MIT
// The whole-run fuzz targets: the in-process run every rule's targets share
// (in_process_run.h); the integer rule's driver (whole_run_fuzz.cc), which
// turns an input into a jury answer and a contestant output and works out the
// verdict the integer rule gives them; and one oracle per protocol
// (whole_run_<protocol>.cc), linked with the framework of that protocol,
// which starts the runs a judge would (judge_runs.h) and reads each as that
// judge does. This header is what the rule's driver and its halves share.
#pragma once

#include <string>
#include <string_view>

#include "tests/fuzz/in_process_run.h"

namespace intcheck::fuzz::wholeRun {

// ---- The rule as README describes it ----------------------------------------

// A message in both its forms: code page 866 for the result file, UTF-8 as
// the console shows it.
struct Message {
  std::string_view cp866;
  std::string_view utf8;
};

extern const Message endOfData;
extern const Message tooLong;
extern const Message quoteOpen;
extern const Message quoteClose;
extern const Message tooMuch;
extern const Message tooLittle;
extern const Message extraData;
extern const Message failureText;

// The verdict text of codes 0, 1 and 2.
Message descriptionOf(int code);

// The verdict the rule gives: its code (0, 1, 2 or 5) and comment. The
// comment is a fixed message, or (`quoted`) the message that quotes a token.
struct Expected {
  int code = 0;
  const Message* message = nullptr;  // none for an accepted output
  bool quoted = false;
  std::string_view token;
  std::string_view reason;  // a few words for the account of a finding
};

// The expected comment in code page 866, as the result file holds it: cut to
// 255 characters.
std::string fileComment(const Expected& verdict);

// The report line a judge protocol gives for `verdict`, in UTF-8 with its
// line feed: the verdict text and, when there is a comment, a space and the
// comment (a failure on the answer names the file), the code page 866 bytes
// shown through `glyphs`. `whole` is false when only the line's start, up to
// the answer file's name, can be foreseen (a name that is not plain ASCII);
// the returned text is then that start.
std::string judgeLine(const Expected& verdict, std::string (*glyphs)(const std::string&),
                      bool& whole);

// ---- The protocol's half --------------------------------------------------------

// Runs the checker on the workplace's files as the protocol's judge starts
// it, once or more, and checks each run against `verdict` as that judge reads
// it. Every workplace entry but those of workplaceEntries() is the oracle's
// to account for. Defined once per protocol; `account` describes the input.
void checkProtocolRuns(const Expected& verdict, const std::string& account);

}  // namespace intcheck::fuzz::wholeRun
