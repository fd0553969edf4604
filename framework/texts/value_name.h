// SPDX-License-Identifier: MIT
// The name a reader gives the value it reads, for its reports: a written
// part, which the program's text holds, and up to two indices given at run
// time ("a[3]", "edge 17, u").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/texts/text.h"

namespace intcheck {

// A value's name: `written`, with each "{}" in it replaced by the next index
// ("edge {}, u" with 17 is "edge 17, u"); indices that no "{}" takes are
// appended in brackets ("a" with 3 is "a[3]", with 3 and 4 "a[3][4]"). The
// written part must live as long as the name is used: literals do.
class ValueName {
 public:
  // No name: reports name no value.
  constexpr ValueName() = default;
  // A name without an index; implicit, so that "n" stands for a name.
  template <std::size_t N>
  // cppcheck-suppress noExplicitConstructor
  constexpr ValueName(const char (&written)[N]) : written_(written, N - 1) {}
  // A name from a text built at run time (a name of the rule's own).
  constexpr explicit ValueName(std::string_view written) : written_(written) {}
  // A name with one index, or two.
  constexpr ValueName(std::string_view written, std::int64_t first)
      : written_(written), indices_{first, 0}, count_(1) {}
  constexpr ValueName(std::string_view written, std::int64_t first, std::int64_t second)
      : written_(written), indices_{first, second}, count_(2) {}

  // True when there is no name (an empty written part and no index).
  constexpr bool empty() const { return written_.empty() && count_ == 0; }
  // The written part as the program gave it.
  constexpr std::string_view written() const { return written_; }
  // How many indices the name carries: 0 to 2.
  constexpr int indexCount() const { return count_; }
  // The name as a report shows it, with its indices, spelled as names are
  // (valid UTF-8 in its code page 866 spelling); cut to 255 characters.
  Text shown() const;
  // The name that values of every index are counted under: the shown name
  // with no index; each "{}" dropped, a space that would then stand before
  // ",", ":", ")", "]" or the end with it ("edge {}, u" is "edge, u"), and
  // appended indices written as "[]" ("a" with 3 is "a[]").
  Text counted() const;

 private:
  std::string_view written_;
  std::int64_t indices_[2] = {0, 0};
  std::uint8_t count_ = 0;
};

// Appends `value` in decimal to `text`, "-" before a negative value; as much
// as fits.
void appendInteger(Text& text, std::int64_t value);

}  // namespace intcheck
