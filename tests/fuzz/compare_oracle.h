// SPDX-License-Identifier: MIT
// The standard comparator as its manual (docs/man/intcheck-compare.1)
// describes it, written apart from checker/compare_rule.cc and by other
// means: the option words are read as a list, both files are cut into whole
// tokens and lines held as std::string, and numbers are compared by the long
// arithmetic of decimal_oracle.h. Slow and plain on purpose: it holds everything, where
// the comparator holds nothing.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/decimal_oracle.h"

namespace intcheck::fuzz::compareRun {

// ---- Options -------------------------------------------------------------------

// The five modes; tokens when no mode word is given.
enum class OracleMode { Tokens, Lines, Bytes, Integers, Yesno };

// What a run's option words ask for, read without fault.
struct OracleOptions {
  OracleMode mode = OracleMode::Tokens;
  bool caseSensitive = false;  // as the mode's default and the case words decide
  bool spaceChangeSensitive = false;
  std::optional<OracleNumber> absolute;  // the absolute tolerance, when set
  std::optional<OracleNumber> relative;  // the relative tolerance, when set
  bool exactIntegers = false;
  bool ignoreBlankLines = false;
  bool english = false;  // `language en`; Russian otherwise
};

// The words that are no option's value, and the values of those that take one.
struct OracleWords {
  std::set<std::string> flags;
  std::map<std::string, std::string> values;
  bool fault = false;  // a value missing, or a word that takes one given twice
};

// The words followed by a value: the three tolerances and `language`.
inline bool takesValue(std::string_view word) {
  return word == "float_absolute_tolerance" || word == "float_relative_tolerance" ||
         word == "float_tolerance" || word == "language";
}

// The words in order, empty ones skipped; a word that takes a value takes the
// next word there is, whatever it says.
inline OracleWords oracleWords(const std::vector<std::string>& words) {
  std::vector<std::string> present;
  for (const std::string& word : words)
    if (!word.empty()) present.push_back(word);
  OracleWords read;
  for (std::size_t i = 0; i < present.size(); ++i) {
    if (!takesValue(present[i])) {
      read.flags.insert(present[i]);
      continue;
    }
    if (i + 1 == present.size() || read.values.count(present[i]) != 0) {
      read.fault = true;
      return read;
    }
    read.values[present[i]] = present[i + 1];
    ++i;
  }
  return read;
}

// True when `value` is a number of the grammar below zero: a minus sign and
// a digit other than 0 in the mantissa ("-0" is zero).
inline bool negativeNumber(std::string_view value) {
  if (value.empty() || value[0] != '-') return false;
  for (const char c : value) {
    if (c == 'e' || c == 'E') return false;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

// The options of the words in force, or nothing when they hold a fault of
// any kind (the run is then the judge's error).
inline std::optional<OracleOptions> oracleOptions(const std::vector<std::string>& words) {
  const OracleWords read = oracleWords(words);
  if (read.fault) return std::nullopt;
  static const std::set<std::string> flagWords = {
      "tokens",           "lines",          "bytes",         "integers",
      "yesno",            "case_sensitive", "case_insensitive",
      "space_change_sensitive", "exact_integers", "ignore_blank_lines"};
  for (const std::string& flag : read.flags)
    if (flagWords.count(flag) == 0) return std::nullopt;  // an unknown word

  const auto given = [&read](const std::string& word) {
    return read.flags.count(word) != 0 || read.values.count(word) != 0;
  };
  if (read.values.count("language") != 0 && read.values.at("language") != "ru" &&
      read.values.at("language") != "en")
    return std::nullopt;

  OracleOptions options;
  int modes = 0;
  const std::pair<const char*, OracleMode> modeWords[] = {
      {"tokens", OracleMode::Tokens},     {"lines", OracleMode::Lines},
      {"bytes", OracleMode::Bytes},       {"integers", OracleMode::Integers},
      {"yesno", OracleMode::Yesno}};
  for (const auto& [word, mode] : modeWords) {
    if (!given(word)) continue;
    ++modes;
    options.mode = mode;
  }
  if (modes > 1) return std::nullopt;

  // Each tolerance a non-negative number.
  std::map<std::string, OracleNumber> tolerances;
  for (const char* word :
       {"float_absolute_tolerance", "float_relative_tolerance", "float_tolerance"}) {
    if (!given(word)) continue;
    const std::string& value = read.values.at(word);
    if (!oracleSyntax(value).number || negativeNumber(value)) return std::nullopt;
    const std::optional<OracleNumber> number = oracleValue(value);
    if (!number) return std::nullopt;  // no option set here reaches that far
    tolerances[word] = *number;
  }
  if (given("case_sensitive") && given("case_insensitive")) return std::nullopt;
  if (given("float_tolerance") &&
      (given("float_absolute_tolerance") || given("float_relative_tolerance")))
    return std::nullopt;
  if (given("exact_integers") && tolerances.empty()) return std::nullopt;

  // Each word in the modes it means something in.
  const OracleMode mode = options.mode;
  const bool caseModes =
      mode == OracleMode::Tokens || mode == OracleMode::Lines || mode == OracleMode::Yesno;
  if ((given("case_sensitive") || given("case_insensitive")) && !caseModes) return std::nullopt;
  if (mode != OracleMode::Tokens &&
      (given("space_change_sensitive") || given("exact_integers") || !tolerances.empty()))
    return std::nullopt;
  if (mode != OracleMode::Lines && given("ignore_blank_lines")) return std::nullopt;

  options.caseSensitive = mode == OracleMode::Lines;
  if (given("case_sensitive")) options.caseSensitive = true;
  if (given("case_insensitive")) options.caseSensitive = false;
  options.spaceChangeSensitive = given("space_change_sensitive");
  options.exactIntegers = given("exact_integers");
  options.ignoreBlankLines = given("ignore_blank_lines");
  options.english = read.values.count("language") != 0 && read.values.at("language") == "en";
  if (tolerances.count("float_tolerance") != 0) {
    options.absolute = tolerances.at("float_tolerance");
    options.relative = tolerances.at("float_tolerance");
  }
  if (tolerances.count("float_absolute_tolerance") != 0)
    options.absolute = tolerances.at("float_absolute_tolerance");
  if (tolerances.count("float_relative_tolerance") != 0)
    options.relative = tolerances.at("float_relative_tolerance");
  return options;
}

// ---- Files ---------------------------------------------------------------------

// The verdicts; Unknown when a number's exponent is beyond the reach of the
// long arithmetic where the verdict depends on its value.
enum class OracleVerdict { Accepted, WrongAnswer, PresentationError, CheckerFailure, Unknown };

// The six whitespace bytes: space, tab, line feed, vertical tab, form feed
// and carriage return. Every other byte is data.
inline bool isWhitespaceByte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A file cut into its tokens and the whitespace runs around them: spaces[i]
// comes before tokens[i], and the last run (spaces[tokens.size()]) after the
// last token. Runs may be empty.
struct Cut {
  std::vector<std::string> tokens;
  std::vector<std::string> spaces;
};

inline Cut cut(std::string_view file) {
  Cut pieces;
  std::string run;
  std::size_t at = 0;
  while (at < file.size()) {
    if (isWhitespaceByte(file[at])) {
      run += file[at++];
      continue;
    }
    std::string token;
    while (at < file.size() && !isWhitespaceByte(file[at])) token += file[at++];
    pieces.spaces.push_back(run);
    pieces.tokens.push_back(token);
    run.clear();
  }
  pieces.spaces.push_back(run);
  return pieces;
}

// ASCII A-Z as a-z; every other byte as it is.
inline std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Two tokens or lines equal as strings, case as chosen.
inline bool sameText(const std::string& a, const std::string& b, bool caseSensitive) {
  return caseSensitive ? a == b : lowered(a) == lowered(b);
}

// An integer: an optional sign and digits, nothing else.
inline bool isIntegerToken(const std::string& token) {
  std::string_view digits = token;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  return !digits.empty() && allDigits(digits);
}

// The same value, for two integers: signs and leading zeros aside.
inline bool sameInteger(const std::string& a, const std::string& b) {
  const auto value = [](const std::string& token) {
    std::string_view digits = token;
    bool negative = false;
    if (digits[0] == '+' || digits[0] == '-') {
      negative = digits[0] == '-';
      digits.remove_prefix(1);
    }
    const std::string magnitude = trimmed(digits);
    return std::make_pair(!magnitude.empty() && negative, magnitude);
  };
  return value(a) == value(b);
}

// One token of the tokens mode: nothing when it matches.
inline std::optional<OracleVerdict> tokenFault(const OracleOptions& options,
                                               const std::string& answer,
                                               const std::string& output) {
  const bool tolerance = options.absolute || options.relative;
  if (!tolerance || !oracleSyntax(answer).number)
    return sameText(answer, output, options.caseSensitive)
               ? std::nullopt
               : std::optional(OracleVerdict::WrongAnswer);
  if (options.exactIntegers && isIntegerToken(answer)) {
    if (!isIntegerToken(output)) return OracleVerdict::PresentationError;
    return sameInteger(answer, output) ? std::nullopt
                                       : std::optional(OracleVerdict::WrongAnswer);
  }
  if (!oracleSyntax(output).number) return OracleVerdict::PresentationError;
  if (answer == output) return std::nullopt;  // at distance 0, whatever its size
  const std::optional<OracleNumber> a = oracleValue(answer);
  const std::optional<OracleNumber> s = oracleValue(output);
  if (!a || !s) return OracleVerdict::Unknown;
  const OracleNumber* absolute = options.absolute ? &*options.absolute : nullptr;
  const OracleNumber* relative = options.relative ? &*options.relative : nullptr;
  return oracleWithin(*s, *a, absolute, relative) ? std::nullopt
                                                  : std::optional(OracleVerdict::WrongAnswer);
}

// The tokens mode: token i of the output against token i of the answer,
// with (under space_change_sensitive) the whitespace run before each and
// the one after the last; an output that ends first is wrong whatever its
// whitespace.
inline OracleVerdict tokensVerdict(const OracleOptions& options, const Cut& answer,
                                   const Cut& output) {
  const bool spaces = options.spaceChangeSensitive;
  for (std::size_t i = 0;; ++i) {
    if (i == answer.tokens.size()) {
      if (output.tokens.size() > i) return OracleVerdict::PresentationError;
      if (spaces && answer.spaces[i] != output.spaces[i])
        return OracleVerdict::PresentationError;
      return OracleVerdict::Accepted;
    }
    if (i == output.tokens.size()) return OracleVerdict::WrongAnswer;
    if (spaces && answer.spaces[i] != output.spaces[i]) return OracleVerdict::PresentationError;
    if (const auto fault = tokenFault(options, answer.tokens[i], output.tokens[i]))
      return *fault;
  }
}

// The integers mode: each answer token must be an integer, the jury's
// fault found at its place, before the output's token there is read.
inline OracleVerdict integersVerdict(const Cut& answer, const Cut& output) {
  for (std::size_t i = 0; i < answer.tokens.size(); ++i) {
    if (!isIntegerToken(answer.tokens[i])) return OracleVerdict::CheckerFailure;
    if (i == output.tokens.size()) return OracleVerdict::WrongAnswer;
    if (!isIntegerToken(output.tokens[i])) return OracleVerdict::PresentationError;
    if (!sameInteger(answer.tokens[i], output.tokens[i])) return OracleVerdict::WrongAnswer;
  }
  return output.tokens.size() > answer.tokens.size() ? OracleVerdict::PresentationError
                                                     : OracleVerdict::Accepted;
}

// "yes" or "no" in any case.
inline bool isYesOrNo(const std::string& token) {
  return lowered(token) == "yes" || lowered(token) == "no";
}

// The yesno mode: the same answer, and under case_sensitive the same case.
inline OracleVerdict yesnoVerdict(const OracleOptions& options, const Cut& answer,
                                  const Cut& output) {
  for (std::size_t i = 0; i < answer.tokens.size(); ++i) {
    if (!isYesOrNo(answer.tokens[i])) return OracleVerdict::CheckerFailure;
    if (i == output.tokens.size()) return OracleVerdict::WrongAnswer;
    if (!isYesOrNo(output.tokens[i])) return OracleVerdict::PresentationError;
    if (lowered(answer.tokens[i]) != lowered(output.tokens[i]))
      return OracleVerdict::WrongAnswer;
    if (options.caseSensitive && answer.tokens[i] != output.tokens[i])
      return OracleVerdict::PresentationError;
  }
  return output.tokens.size() > answer.tokens.size() ? OracleVerdict::PresentationError
                                                     : OracleVerdict::Accepted;
}

// A file's lines, each as its tokens joined by one space ("" for a blank
// one): a line ends at a line feed or at the file's end, so a line feed at
// the very end ends the last line and starts none (an empty file has none).
inline std::vector<std::string> linesOf(std::string_view file, bool skipBlank) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    if (start == file.size()) return lines;
    const std::size_t end = file.find('\n', start);
    const Cut pieces = cut(file.substr(start, end == std::string_view::npos ? end : end - start));
    std::string joined;
    for (const std::string& token : pieces.tokens)
      joined += (joined.empty() ? "" : " ") + token;
    if (!(skipBlank && pieces.tokens.empty())) lines.push_back(joined);
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// The lines mode: line i against line i, then the rest of the longer file
// blank (wrong when the answer has more, extra data when the output has).
inline OracleVerdict linesVerdict(const OracleOptions& options, std::string_view answer,
                                  std::string_view output) {
  const std::vector<std::string> a = linesOf(answer, options.ignoreBlankLines);
  const std::vector<std::string> o = linesOf(output, options.ignoreBlankLines);
  std::size_t i = 0;
  for (; i < a.size() && i < o.size(); ++i)
    if (!sameText(a[i], o[i], options.caseSensitive)) return OracleVerdict::WrongAnswer;
  for (std::size_t j = i; j < a.size(); ++j)
    if (!a[j].empty()) return OracleVerdict::WrongAnswer;
  for (std::size_t j = i; j < o.size(); ++j)
    if (!o[j].empty()) return OracleVerdict::PresentationError;
  return OracleVerdict::Accepted;
}

// The bytes mode: the files identical, nothing skipped.
inline OracleVerdict bytesVerdict(std::string_view answer, std::string_view output) {
  for (std::size_t i = 0; i < answer.size() && i < output.size(); ++i)
    if (answer[i] != output[i]) return OracleVerdict::WrongAnswer;
  if (output.size() < answer.size()) return OracleVerdict::WrongAnswer;
  if (output.size() > answer.size()) return OracleVerdict::PresentationError;
  return OracleVerdict::Accepted;
}

// The verdict on `output` against `answer` under the words in force.
inline OracleVerdict oracleVerdict(const std::vector<std::string>& words,
                                   std::string_view answer, std::string_view output) {
  const std::optional<OracleOptions> options = oracleOptions(words);
  if (!options) return OracleVerdict::CheckerFailure;
  if (options->mode == OracleMode::Bytes) return bytesVerdict(answer, output);
  if (answer.substr(0, 2) == "\xFF\xFE" || answer.substr(0, 2) == "\xFE\xFF")
    return OracleVerdict::CheckerFailure;
  if (answer.substr(0, 3) == "\xEF\xBB\xBF") answer.remove_prefix(3);
  switch (options->mode) {
    case OracleMode::Lines: return linesVerdict(*options, answer, output);
    case OracleMode::Integers: return integersVerdict(cut(answer), cut(output));
    case OracleMode::Yesno: return yesnoVerdict(*options, cut(answer), cut(output));
    default: return tokensVerdict(*options, cut(answer), cut(output));
  }
}

}  // namespace intcheck::fuzz::compareRun
