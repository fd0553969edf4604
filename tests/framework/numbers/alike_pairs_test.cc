// SPDX-License-Identifier: MIT
#include "framework/numbers/alike_pairs.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/numbers/short_number.h"
#include "tests/fuzz/decimal_oracle.h"

namespace intcheck {
namespace {

// Room after the last token, so that every pair lies whole with the bytes
// the steps may look at past it.
const std::string room(128, ' ');

// The tolerances of a case as text ("" for one not set), read as short
// values.
struct Tolerances {
  std::string absolute;
  std::string relative;
  bool exactIntegers = false;
};

struct ShortTolerances {
  ShortValue absolute;
  ShortValue relative;
  bool hasAbsolute = false;
  bool hasRelative = false;
  explicit ShortTolerances(const Tolerances& t) {
    hasAbsolute = !t.absolute.empty() && readShortValue(t.absolute, absolute);
    hasRelative = !t.relative.empty() && readShortValue(t.relative, relative);
  }
  PairTolerance pairTolerance(bool exactIntegers) const {
    return PairTolerance(hasAbsolute ? &absolute : nullptr, hasRelative ? &relative : nullptr,
                         exactIntegers);
  }
};

// Both loops on the same views: the same run, which is returned.
AlikeRun takeBoth(std::string_view answer, std::size_t answerFrom, std::string_view output,
                  std::size_t outputFrom, const PairTolerance& tolerance) {
  const AlikeRun chosen = takeAlikePairs(answer, answerFrom, output, outputFrom, tolerance);
  const AlikeRun baseline =
      takeAlikePairsBaseline(answer, answerFrom, output, outputFrom, tolerance);
  EXPECT_EQ(chosen.pairs, baseline.pairs);
  EXPECT_EQ(chosen.answerEnd, baseline.answerEnd);
  EXPECT_EQ(chosen.outputEnd, baseline.outputEnd);
  return chosen;
}

struct PairCase {
  const char* answer;
  const char* output;
  Tolerances tolerances;
  bool taken;
};

// One pair each: what is taken, and what is left to the exact decimals
// (numbers outside, pairs not written alike, tokens the steps do not read).
TEST(AlikePairs, DecidesOnePair) {
  const Tolerances abs01{"0.1", ""};
  const Tolerances rel1e3{"", "1e-3"};
  const Tolerances either6{"1e-6", "1e-6"};
  const PairCase cases[] = {
      {"hello", "hello", abs01, true},
      {"1.5", "1.5", abs01, true},
      {"1.5", "1.6", abs01, true},  // exactly 0.1 away, which binary rounding misses
      {"0.3", "0.4", abs01, true},
      {"1.50", "1.61", abs01, false},
      {"1.5000000000000001", "1.6000000000000001", abs01, true},
      {"1.5000000000000000", "1.6000000000000001", abs01, false},  // run of 17 digits
      {"1.5", "1.7", abs01, false},
      {"-1.5", "-1.6", abs01, true},
      {"+1.5", "+1.6", abs01, true},
      {"-1.5", "+1.5", abs01, false},  // the sign differs
      {"1.5", "1,5", abs01, false},
      {"1.99", "2.01", abs01, false},  // the point lies in the run
      {"1.5", "1.50", abs01, false},   // other lengths
      {"1e5", "2e5", {"100000", ""}, true},
      {"1e5", "2e5", {"99999", ""}, false},
      {"1.5e-3", "1.6e-3", {"1e-4", ""}, true},
      {"1.5E+3", "1.6E+3", {"100", ""}, true},
      {"1.5e-3", "1.5e-4", abs01, false},  // the exponent differs
      {"5.e3", "6.e3", {"1000", ""}, true},
      {".5", ".6", abs01, true},
      {"1e123456789", "2e123456789", abs01, false},  // a 9-digit exponent
      {"1000", "1001", rel1e3, true},
      {"1000", "1002", rel1e3, false},
      {"-1000", "-1001", rel1e3, true},
      {"0.000", "0.001", rel1e3, false},  // relative to 0 allows nothing
      {"6.02214076e23", "6.02214077e23", either6, true},
      {"6.02214076e23", "6.02214977e23", either6, false},
      {"1234567", "1234568", either6, true},
      {"1234567", "1234569", either6, false},
      {"0.000123456789012", "0.000123456789015", either6, true},
      {"00000000000000000000012000", "00000000000000000000012001", rel1e3, true},
      {"12345678901234567890123", "12345678901234567890124", {"1", ""}, true},
      // 23 digits: 10^22 bounds the answer well enough, and then not (the
      // exact decimals decide those two).
      {"12345678901234567890123", "12345678901234567890124", rel1e3, true},
      {"15000000000000000000000", "15012000000000000000000", rel1e3, false},
      {"15000000000000000000000", "15015000000000000000000", rel1e3, false},
      {"1500000000000000000", "1501200000000000000", rel1e3, true},  // 19 digits: read whole
      {"5", "6", {"1", "", true}, false},  // exact integers
      {"5.0", "6.0", {"1", "", true}, true},
      {"5e0", "6e0", {"1", "", true}, true},
      {"5", "5", {"1", "", true}, true},
      {"1.5", "1.6", {"", ""}, false},  // no tolerance: equal tokens only
      {"1.5e", "1.6e", abs01, false},
      {"1.5.", "1.6.", abs01, false},
      {"1-5", "1-6", abs01, false},
      {"1234567890123456789012345678901", "1234567890123456789012345678902", {"1", ""}, true},
      {"12345678901234567890123456789012", "12345678901234567890123456789013", {"1", ""}, false},
  };
  for (const PairCase& c : cases) {
    const ShortTolerances tolerances(c.tolerances);
    const PairTolerance tolerance = tolerances.pairTolerance(c.tolerances.exactIntegers);
    const std::string answer = std::string(c.answer) + room;
    const std::string output = std::string(c.output) + room;
    const AlikeRun run = takeBoth(answer, 0, output, 0, tolerance);
    EXPECT_EQ(run.pairs, c.taken ? 1u : 0u)
        << c.answer << " and " << c.output << " within " << c.tolerances.absolute << " "
        << c.tolerances.relative;
    if (c.taken) {
      EXPECT_EQ(run.answerEnd, std::string_view(c.answer).size());
      EXPECT_EQ(run.outputEnd, std::string_view(c.output).size());
    } else {
      EXPECT_EQ(run.answerEnd, 0u);
      EXPECT_EQ(run.outputEnd, 0u);
    }
  }
}

// Nothing is taken where a pair lies too near a view's end, nor a token too
// long for the steps.
TEST(AlikePairs, ViewEdges) {
  const Tolerances abs01{"0.1", ""};
  const ShortTolerances tolerances(abs01);
  const PairTolerance tolerance = tolerances.pairTolerance(false);
  EXPECT_EQ(takeBoth("1.5 ", 0, "1.6 ", 0, tolerance).pairs, 0u);
  const std::string answer = "1.5 2.5" + std::string(41, ' ');
  const std::string output = "1.6 2.6" + std::string(41, ' ');
  // 48 bytes from the first pair's start, 44 from the second's.
  const AlikeRun run = takeBoth(answer, 0, output, 0, tolerance);
  EXPECT_EQ(run.pairs, 1u);
  EXPECT_EQ(run.answerEnd, 3u);
  // From whitespace before the tokens.
  const AlikeRun fromSpace = takeBoth("  1.5" + room, 1, " 1.6" + room, 0, tolerance);
  EXPECT_EQ(fromSpace.pairs, 1u);
  EXPECT_EQ(fromSpace.answerEnd, 5u);
  EXPECT_EQ(fromSpace.outputEnd, 4u);
  // Equal tokens are taken in a block up to its 64 bytes, and never past.
  const std::string word(40, 'x');
  EXPECT_EQ(takeBoth(word + room, 0, word + room, 0, tolerance).pairs, 1u);
  const std::string longWord(70, 'x');
  EXPECT_EQ(takeBoth(longWord + room, 0, longWord + room, 0, tolerance).pairs, 0u);
}

// ---- Against the oracle --------------------------------------------------------

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}
  int pick(int below) { return static_cast<int>(random_() % static_cast<unsigned>(below)); }
  std::string digits(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      const int kind = pick(4);
      text += kind == 0 ? '0' : kind == 1 ? '9' : static_cast<char>('0' + pick(10));
    }
    return text;
  }
  // A number of the grammar, shorter than 32 bytes.
  std::string number() {
    std::string text;
    const int sign = pick(6);
    if (sign == 0) text += '-';
    if (sign == 1) text += '+';
    const int before = pick(pick(5) == 0 ? 12 : 6);
    const int after = pick(pick(5) == 0 ? 12 : 8);
    text += digits(before);
    if (after > 0 || pick(4) == 0) text += '.';
    text += digits(before == 0 && after == 0 ? 1 : after);
    if (pick(4) == 0) {
      text += pick(2) == 0 ? 'e' : 'E';
      const int exponent = pick(61) - 30;
      text += exponent < 0 ? "-" : (pick(3) == 0 ? "+" : "");
      text += std::string(static_cast<std::size_t>(pick(2)), '0') +
              std::to_string(exponent < 0 ? -exponent : exponent);
    }
    return text;
  }
  // `answer` with a run of its digits rewritten, most often the last ones.
  std::string nearby(const std::string& answer) {
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < answer.size() && (answer[i] | 0x20) != 'e'; ++i)
      if (answer[i] >= '0' && answer[i] <= '9') places.push_back(i);
    std::string output = answer;
    if (places.empty()) return output;
    const std::size_t count = places.size();
    const std::size_t from =
        pick(3) != 0
            ? count - 1 - static_cast<std::size_t>(pick(count > 3 ? 3 : static_cast<int>(count)))
            : static_cast<std::size_t>(pick(static_cast<int>(count)));
    for (std::size_t k = from; k < count; ++k)
      if (k == from || pick(2) == 0) output[places[k]] = static_cast<char>('0' + pick(10));
    return output;
  }
  std::string separator() {
    static const char* const separators[] = {" ", " ", " ", "\n", "\t", "  ", "\r\n", " \n "};
    return separators[pick(8)];
  }
  Tolerances tolerances() {
    static const char* const values[] = {"1e-6", "0.5", "1", "2.5e-3", "1e-15", "7e5", "0", "0.1"};
    Tolerances t;
    switch (pick(4)) {
      case 0:
        t.absolute = values[pick(8)];
        break;
      case 1:
        t.relative = values[pick(8)];
        break;
      case 2:
        t.absolute = t.relative = values[pick(8)];
        break;
      default:
        t.absolute = values[pick(8)];
        t.relative = values[pick(8)];
        break;
    }
    t.exactIntegers = pick(5) == 0;
    return t;
  }

 private:
  std::mt19937 random_;
};

// The oracle's verdict on a pair: equal tokens, or numbers within the
// tolerance (an integer answer exactly, with the exact integers' rule).
bool oracleTakes(const std::string& answer, const std::string& output, const Tolerances& t) {
  if (answer == output) return true;
  const std::optional<fuzz::OracleNumber> a = fuzz::oracleValue(answer);
  const std::optional<fuzz::OracleNumber> s = fuzz::oracleValue(output);
  if (!a || !s) return false;
  std::optional<fuzz::OracleNumber> absolute;
  std::optional<fuzz::OracleNumber> relative;
  if (!t.absolute.empty()) absolute = fuzz::oracleValue(t.absolute);
  if (!t.relative.empty()) relative = fuzz::oracleValue(t.relative);
  if (t.exactIntegers && fuzz::oracleSyntax(answer).integer)
    return fuzz::oracleWithin(*s, *a, nullptr, nullptr);
  return fuzz::oracleWithin(*s, *a, absolute ? &*absolute : nullptr,
                            relative ? &*relative : nullptr);
}

struct Views {
  std::string answer;
  std::string output;
  std::vector<std::size_t> answerEnds;
  std::vector<std::size_t> outputEnds;
  void add(const std::string& a, const std::string& o, const std::string& answerSpace,
           const std::string& outputSpace) {
    answer += a;
    output += o;
    answerEnds.push_back(answer.size());
    outputEnds.push_back(output.size());
    answer += answerSpace;
    output += outputSpace;
  }
};

// Views of many pairs in every layout: each pair either loop takes is one
// the oracle takes, the ends are the last taken pair's, and where every
// pair is written alike and within, within the steps' limits, all are
// taken, across the 64-byte blocks' edges.
TEST(AlikePairs, AgreesWithLongArithmetic) {
  Generator g(20261225);
  std::size_t taken = 0;
  std::size_t wholeViews = 0;
  for (int round = 0; round < 3000; ++round) {
    const Tolerances t = g.tolerances();
    const ShortTolerances shortTolerances(t);
    const PairTolerance tolerance = shortTolerances.pairTolerance(t.exactIntegers);
    // Every other view holds alike pairs within only, laid out alike.
    const bool allWithin = round % 2 == 0;
    Views views;
    std::vector<bool> oracle;
    std::vector<std::pair<std::string, std::string>> tokens;
    const int pairs = 1 + g.pick(30);
    for (int k = 0; k < pairs; ++k) {
      const std::string a = g.pick(20) == 0 && !allWithin ? "word" : g.number();
      std::string o;
      const int kind = allWithin ? 0 : g.pick(6);
      if (kind == 0 || kind == 1)
        o = g.nearby(a);
      else if (kind == 2)
        o = a;
      else if (kind == 3)
        o = g.number();
      else if (kind == 4)
        o = a + "0";
      else
        o = g.nearby(g.nearby(a));
      if (allWithin && !oracleTakes(a, o, t)) o = a;
      const std::string space = g.separator();
      views.add(a, o, space, allWithin || g.pick(3) != 0 ? space : g.separator());
      oracle.push_back(oracleTakes(a, o, t));
      tokens.emplace_back(a, o);
    }
    views.answer += room;
    views.output += room;
    const AlikeRun run = takeBoth(views.answer, 0, views.output, 0, tolerance);
    ASSERT_LE(run.pairs, static_cast<std::size_t>(pairs));
    for (std::size_t k = 0; k < run.pairs; ++k)
      ASSERT_TRUE(oracle[k]) << "pair " << k << " taken, tolerances " << t.absolute << " "
                             << t.relative << "\nanswer: " << views.answer
                             << "\noutput: " << views.output;
    if (run.pairs > 0) {
      EXPECT_EQ(run.answerEnd, views.answerEnds[run.pairs - 1]);
      EXPECT_EQ(run.outputEnd, views.outputEnds[run.pairs - 1]);
    } else {
      EXPECT_EQ(run.answerEnd, 0u);
      EXPECT_EQ(run.outputEnd, 0u);
    }
    taken += run.pairs;
    if (allWithin) {
      // The generator stays inside the steps' limits but for runs of more
      // than 16 digits or with a point, and answers of more than 19
      // significant digits: only views whose every pair the steps can read
      // count here.
      bool readable = true;
      for (std::size_t k = 0; k < tokens.size() && readable; ++k) {
        const auto& [a, o] = tokens[k];
        const std::size_t first = std::string_view(a).find_first_not_of(' ');
        std::size_t differ = 0;
        std::size_t last = 0;
        bool any = false;
        for (std::size_t i = 0; i < a.size(); ++i)
          if (a[i] != o[i]) {
            if (!any) differ = i;
            last = i;
            any = true;
          }
        ShortValue value;
        bool digitsOnly = true;
        for (std::size_t i = differ; any && i <= last; ++i)
          digitsOnly = digitsOnly && a[i] >= '0' && a[i] <= '9';
        readable = first == 0 && readShortValue(a, value) &&
                   value.significand < 1000000000000000u && (!any || last - differ < 16) &&
                   digitsOnly;
      }
      if (readable) {
        ++wholeViews;
        EXPECT_EQ(run.pairs, static_cast<std::size_t>(pairs))
            << "tolerances " << t.absolute << " " << t.relative << "\nanswer: " << views.answer
            << "\noutput: " << views.output;
      }
    }
  }
  EXPECT_GT(taken, 12000u);
  EXPECT_GT(wholeViews, 500u);
}

}  // namespace
}  // namespace intcheck
