// SPDX-License-Identifier: MIT
#include "verify/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace intcheck::verify {

// Turns the argument list into a CommandLine in one pass from left to right, then makes the checks
// that need the whole line, such as the count of names and options that exclude each other.
// Parsing goes on after a mistake, and the first message recorded is the one kept, so the order of
// the checks decides what the user reads. The number readers return nothing for text they refuse,
// which leaves the setting as it was. The validator and checker branches return separately, and
// each clears the fault when help was asked for.
const char usageText[] =
    "[--protocol native|kattis|domjudge|cms|ejudge] [--option WORD]... [--accepted FILE]... "
    "[--rejected FILE]... [--one-answer] [--strict] [--time-limit S] [--memory-limit MIB] "
    "[--output-limit MIB] [--json] CHECKER INPUT ANSWER";

const char validatorUsageText[] =
    "--validator [--protocol native|kattis|ejudge] [--option WORD]... --valid FILE... "
    "[--seed N] [--strict] [--time-limit S] [--memory-limit MIB] [--output-limit MIB] [--json] "
    "PROGRAM";

namespace {

// A number of seconds: decimal digits with an optional fraction, above 0
// and at most the largest limit.
std::optional<double> secondsIn(std::string_view text) {
  // from_chars would also read a minus sign, "inf" or "nan"; asking for a digit first refuses
  // them, and ".5" with them.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // The fixed format knows no exponent, so "1e3" stops at the "e" and is refused for its unread
  // tail, as "2s" is.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value <= 0 || value > maxTimeLimitSeconds) return std::nullopt;
  return value;
}

// A whole number from 1 to `largest`, in decimal digits alone.
std::optional<std::uint64_t> wholeIn(std::string_view text, std::uint64_t largest) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for 64 bits comes back as an error and does not wrap; "12x" leaves its tail
  // unread.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > largest) return std::nullopt;
  return value;
}

// A whole number from 0 to 2^64 - 1, in decimal digits alone.
std::optional<std::uint64_t> seedIn(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Zero is a seed like the others, so there is no lower bound here, unlike in wholeIn.
  return value;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The options that take a value.
constexpr std::string_view valued[] = {"--protocol",     "--option",       "--accepted",
                                       "--rejected",     "--time-limit",   "--memory-limit",
                                       "--output-limit", "--valid",        "--seed"};
// The options that take none.
constexpr std::string_view plain[] = {"--one-answer", "--strict", "--json", "--help",
                                      "--validator"};

// The blanks a word of a judge's command line never holds: the judges split
// their validator flags on them.
constexpr bool isBlankByte(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' ||
         byte == '\f';
}

// "--option language --option en" for the words of "language en"; the
// words of a value of blanks alone are none, and give "".
std::string asWords(std::string_view value) {
  std::string words;
  for (std::size_t at = 0; at < value.size();) {
    while (at < value.size() && isBlankByte(value[at])) ++at;
    const std::size_t start = at;
    while (at < value.size() && !isBlankByte(value[at])) ++at;
    // Blanks at the end of the value leave `start` at its size with nothing after it; without this
    // test they would add an "--option" with no word.
    if (at > start)
      words += (words.empty() ? "--option " : " --option ") +
               std::string(value.substr(start, at - start));
  }
  return words;
}

// N is deduced from the array, so a name added to either list needs no count changed.
template <std::size_t N>
bool among(std::string_view name, const std::string_view (&names)[N]) {
  for (const std::string_view known : names)
    if (known == name) return true;
  return false;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  Settings& settings = line.settings;
  std::vector<std::string> names;
  bool protocolSet = false;
  bool timeSet = false;
  bool memorySet = false;
  bool outputSet = false;
  bool seedSet = false;
  // Keeps the first fault and drops later ones, so callers may go on parsing without hiding the
  // earliest mistake.
  const auto fault = [&](const std::string& text) {
    if (line.fault.empty()) line.fault = text;
  };

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A "--" that follows an option wanting a value is taken as that value further down and does
    // not end the options.
    if (argument == "--") {
      names.insert(names.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                   arguments.end());
      break;
    }
    // A lone "-", a word such as "-x" and an empty argument all count as names.
    if (argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      names.push_back(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    // Without an "=" `equals` is npos, and substr then gives the whole argument. The view points
    // into `arguments`, so it stays valid when `i` moves on to the value.
    const std::string_view name = std::string_view(argument).substr(0, equals);
    if (among(name, plain)) {
      if (equals != std::string::npos) {
        fault(std::string(name) + " takes no value");
      } else if (name == "--help") {
        line.help = true;
      } else if (name == "--json") {
        settings.json = true;
      } else if (name == "--strict") {
        settings.strict = true;
      } else if (name == "--validator") {
        settings.validator = true;
      } else {
        // Reached for --one-answer alone; a name added to `plain` needs its own branch above, or
        // it would set this.
        settings.oneAnswer = true;
      }
      continue;
    }
    if (!among(name, valued)) {
      // The argument after an unknown option is not skipped and may count as a name, but this
      // fault was recorded before any wrong count.
      fault("unknown option " + std::string(name));
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      // Splits at the first "=" only: "--option=a=b" gives "a=b", and "--option=" gives an empty
      // value without taking the next argument.
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like: "--option --json" gives the word
      // "--json" and does not set json.
      value = arguments[++i];
    } else {
      fault(std::string(name) + " needs a value");
      continue;
    }
    // Called before the value is read, so for a repeated option the repetition is reported and not
    // a bad second value.
    const auto once = [&](bool& set) {
      if (set) fault(std::string(name) + " is given twice");
      set = true;
    };
    if (name == "--option") {
      // An empty word has no blank and passes. For "language en" the message suggests "--option
      // language --option en"; for blanks alone there are no words to suggest.
      if (std::any_of(value.begin(), value.end(), isBlankByte)) {
        const std::string words = asWords(value);
        fault("--option " + quoted(value) +
              " holds a blank, and a judge passes each word apart: give each word its own "
              "--option" +
              (words.empty() ? std::string() : " (" + words + ")"));
      }
      settings.optionWords.push_back(value);
    } else if (name == "--accepted") {
      settings.acceptedFiles.push_back(value);
    } else if (name == "--rejected") {
      settings.rejectedFiles.push_back(value);
    } else if (name == "--valid") {
      settings.validFiles.push_back(value);
    } else if (name == "--seed") {
      once(seedSet);
      if (const std::optional<std::uint64_t> seed = seedIn(value))
        settings.seed = *seed;
      else
        fault("--seed: " + quoted(value) + " is no whole number from 0 to 2^64 - 1");
    } else if (name == "--protocol") {
      once(protocolSet);
      // protocolNamed does not know "domjudge", so it is mapped to Kattis here, and the flag alone
      // keeps the two apart.
      settings.domjudge = value == "domjudge";
      if (const std::optional<Protocol> protocol =
              settings.domjudge ? std::optional<Protocol>(Protocol::Kattis) : protocolNamed(value))
        settings.protocol = *protocol;
      else
        fault("--protocol: " + quoted(value) +
              " is none of native, kattis, domjudge, cms, ejudge");
    } else if (name == "--time-limit") {
      once(timeSet);
      if (const std::optional<double> seconds = secondsIn(value))
        settings.timeLimitSeconds = *seconds;
      else
        fault("--time-limit: " + quoted(value) +
              " is no number of seconds above 0 and at most 86400");
    } else if (name == "--memory-limit") {
      once(memorySet);
      if (const std::optional<std::uint64_t> mib = wholeIn(value, maxMemoryLimitMib))
        settings.memoryLimitMib = *mib;
      else
        fault("--memory-limit: " + quoted(value) + " is no whole number of MiB from 1 to 1048576");
    } else {
      // The last valued option, --output-limit, lands here; a new name in `valued` needs a branch
      // above this one.
      once(outputSet);
      if (const std::optional<std::uint64_t> mib = wholeIn(value, maxOutputLimitMib))
        settings.outputLimitMib = *mib;
      else
        fault("--output-limit: " + quoted(value) + " is no whole number of MiB from 1 to 1024");
    }
  }

  // Checked after the loop because options come in any order: --validator may follow the options
  // it rules out.
  if (settings.validator) {
    // DOMjudge is stored as Protocol::Kattis, which a validator may use, so the flag has to be
    // tested as well.
    if (settings.protocol == Protocol::Cms || settings.domjudge)
      fault(std::string("--protocol ") + (settings.domjudge ? "domjudge" : "cms") + ": " +
            (settings.domjudge ? "DOMjudge" : "CMS") +
            " runs no input validator; --validator takes native, kattis or ejudge");
    if (settings.oneAnswer)
      fault("--one-answer has no meaning with --validator: an input has no answer");
    if (!settings.acceptedFiles.empty() || !settings.rejectedFiles.empty())
      fault("--accepted and --rejected are outputs for a checker; a validator's inputs are "
            "--valid");
    if (settings.validFiles.empty()) fault("--validator needs at least one --valid file");
    if (names.size() == 1)
      settings.checker = names[0];
    else
      fault("--validator takes one name, the PROGRAM; " + std::to_string(names.size()) +
            " were given");
    // This branch returns early, so it must clear the fault itself for --help to win.
    if (line.help) line.fault.clear();
    return line;
  }
  if (!settings.validFiles.empty()) fault("--valid is an input for --validator");
  // Tests that the option was seen and not its value, so a seed of 0 is refused too.
  if (seedSet) fault("--seed is for --validator: a checker's probes have a fixed seed");
  if (names.size() != 3) {
    fault("CHECKER, INPUT and ANSWER are three names; " + std::to_string(names.size()) +
          (names.size() == 1 ? " was given" : " were given"));
  } else {
    settings.checker = names[0];
    settings.input = names[1];
    settings.answer = names[2];
  }
  if (line.help) line.fault.clear();
  return line;
}

}  // namespace intcheck::verify
