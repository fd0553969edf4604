// SPDX-License-Identifier: MIT
// What intcheck-verify writes: a line per probe and a summary line for the
// terminal, or one JSON document. Pure: the texts are made here and written
// by the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "verify/findings.h"
#include "verify/judge_protocol.h"

namespace intcheck::verify {

// `bytes` as a JSON string, quotes included: quotes, backslashes and control
// characters escaped, every byte that is not UTF-8 (a surrogate's form
// included) as U+FFFD, so that the document is valid JSON and valid UTF-8
// whatever a checker wrote.
std::string jsonString(std::string_view bytes);

// A report as one line of at most `width` characters for a terminal: blanks
// at both ends dropped, each line end shown as " ⏎ ", a tab as a space, other
// control characters as their pictures (NUL ␀, ESC ␛, DEL ␡) and bytes that
// are not UTF-8 as U+FFFD, so that nothing in it acts on the terminal; a
// longer one cut to width - 1 characters and "…". Width 0 gives "".
std::string shownReport(std::string_view bytes, std::size_t width);

// The line of one probe or finding for a terminal `width` columns wide
// (without a line end): name, expected verdict, verdict, outcome, seconds,
// peak memory and the report shortened to what is left of the width, but
// never to fewer than 20 characters. A skipped probe shows "skipped" and
// why, with no time or memory.
std::string probeLine(const ProbeResult& result, std::size_t width);

// How many of the results fail and warn.
struct Tally {
  int fail = 0;
  int warn = 0;
};
Tally tally(const std::vector<ProbeResult>& results);

// "N FAIL, M WARN".
std::string summaryLine(const Tally& counts);

// The JSON document of a whole run, pretty-printed with one probe to a line,
// ending in a line feed: checker (as named), protocol, probes (each with
// name, expected, verdict, outcome, seconds, peak_kib and report; a skipped
// probe's verdict, seconds and peak_kib null), fail and warn; with a
// `seed` (a validator's run), "seed" after protocol, a number.
std::string jsonDocument(std::string_view checker, Protocol protocol,
                         const std::vector<ProbeResult>& results,
                         std::optional<std::uint64_t> seed = std::nullopt);

}  // namespace intcheck::verify
