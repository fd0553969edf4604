// SPDX-License-Identifier: MIT
// validator_probe: a validator whose rule its own option words choose, so
// that tests can see the validator programs settle every kind of end. It
// reads lines of one integer n each, in [0, limit] (limit 100 unless `limit
// L` gives another bound, which may be no number), and then:
//   half          returns after the first value, before its line feed
//   stop          returns after the first line, whatever follows
//   accept        finishes with Ok after the first line
//   reject TEXT   invalid(TEXT) at the first value (a fault of the rule's)
//   wrong TEXT    finish(WA, TEXT) after the first line
//   format TEXT   finish(PE, TEXT) after the first line
// or before reading anything:
//   fail          finish(Fail, "probe's failure")
//   partial       finishPartial(1, "")
//   throw         throws std::runtime_error("probe's exception")

#include <stdexcept>
#include <string_view>

#include "framework/validator.h"

namespace intcheck {
namespace {

enum Word : std::size_t { half, stop, accept, reject, wrong, format, fail, partial, raise, limit };

constexpr OptionDeclaration probeOptions[] = {
    {"half"},   {"stop"},    {"accept"}, {"reject", true}, {"wrong", true},
    {"format", true}, {"fail"}, {"partial"}, {"throw"},     {"limit", true},
};

bool given(Word word) { return ruleOption(word).given; }

// One value of the probe's input.
void readValue(std::string_view bound) { readInteger(inputStream, "0", bound, "n"); }

}  // namespace

extern const RuleDeclaration ruleDeclaration = {StreamData::EndsAt26, probeOptions};

void validatorRule() {
  if (given(fail)) finish(Fail, "probe's failure");
  if (given(partial)) finishPartial(1, "");
  if (given(raise)) throw std::runtime_error("probe's exception");
  const std::string_view bound = given(limit) ? ruleOption(limit).value : "100";
  readValue(bound);
  if (given(half)) return;
  readNewline(inputStream);
  if (given(reject)) invalid(inputStream, ruleOption(reject).value);
  if (given(wrong)) finish(WA, ruleOption(wrong).value);
  if (given(format)) finish(PE, ruleOption(format).value);
  if (given(stop)) return;
  if (given(accept)) finish(Ok, "");
  while (!inputStream.atEnd()) {
    readValue(bound);
    readNewline(inputStream);
  }
}

}  // namespace intcheck
