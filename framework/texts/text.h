// SPDX-License-Identifier: MIT
// Texts of the checker: byte strings of code page 866 characters with a fixed
// limit of at most 255, and the `_cp866` literal that writes them readably.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/code_page.h"

namespace intcheck {

// A code page 866 literal (see `_cp866`): a view of bytes that live for the
// whole process, which joins like a text.
struct TextLiteral {
  std::string_view bytes;
  constexpr operator std::string_view() const { return bytes; }
};

// A text of at most `Limit` characters held in place, with no allocation.
// Whatever would go past the limit is dropped: building or appending keeps
// the first characters, so a join never fails and never overflows.
template <std::size_t Limit>
class BoundedText {
  static_assert(Limit >= 1 && Limit <= 255, "a text holds 1 to 255 characters");

 public:
  constexpr BoundedText() = default;
  // Keeps the first `Limit` characters of `text`. These conversions are
  // implicit on purpose: a view, a literal or another text goes wherever a
  // text is expected, as in `Text comment = "..."_cp866 + name`.
  // cppcheck-suppress noExplicitConstructor
  constexpr BoundedText(std::string_view text) { append(text); }
  // cppcheck-suppress noExplicitConstructor
  constexpr BoundedText(TextLiteral text) { append(text.bytes); }
  // Assigning to a shorter limit keeps the first characters.
  template <std::size_t Other>
  // cppcheck-suppress noExplicitConstructor
  constexpr BoundedText(const BoundedText<Other>& other) {
    append(other.view());
  }

  constexpr std::size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr const char* data() const { return chars_; }
  constexpr std::string_view view() const { return {chars_, length_}; }
  constexpr operator std::string_view() const { return view(); }
  // The character at `index` as a code 0 to 255; `index` must be below size().
  constexpr unsigned char operator[](std::size_t index) const {
    return static_cast<unsigned char>(chars_[index]);
  }

  // Appends as much of `text` as fits.
  constexpr BoundedText& append(std::string_view text) {
    std::size_t room = Limit - length_;
    std::size_t take = text.size() < room ? text.size() : room;
    for (std::size_t i = 0; i < take; ++i) chars_[length_ + i] = text[i];
    length_ = static_cast<std::uint8_t>(length_ + take);
    return *this;
  }
  // Appends one character when there is room for it.
  constexpr BoundedText& append(unsigned char code) {
    if (length_ < Limit) chars_[length_++] = static_cast<char>(code);
    return *this;
  }
  constexpr BoundedText& operator+=(std::string_view text) { return append(text); }
  constexpr void clear() { length_ = 0; }

 private:
  std::uint8_t length_ = 0;
  char chars_[Limit] = {};
};

// The most characters a text of the framework holds: a comment, a token, a
// name as a report quotes it.
inline constexpr std::size_t textLimit = 255;

// The framework's string: at most textLimit characters.
using Text = BoundedText<textLimit>;

// Every join yields a Text and keeps the first 255 characters of the result.
template <std::size_t L>
constexpr Text operator+(const BoundedText<L>& left, std::string_view right) {
  Text joined(left);
  joined.append(right);
  return joined;
}
template <std::size_t L>
constexpr Text operator+(std::string_view left, const BoundedText<L>& right) {
  Text joined(left);
  joined.append(right.view());
  return joined;
}
template <std::size_t A, std::size_t B>
constexpr Text operator+(const BoundedText<A>& left, const BoundedText<B>& right) {
  Text joined(left);
  joined.append(right.view());
  return joined;
}

constexpr Text operator+(TextLiteral left, std::string_view right) {
  Text joined(left.bytes);
  joined.append(right);
  return joined;
}
// A literal is a view (a pointer and a length), cheaper to copy than to refer to.
template <std::size_t L>
// cppcheck-suppress passedByValue
constexpr Text operator+(TextLiteral left, const BoundedText<L>& right) {
  return left + right.view();
}

// Appends `value` in decimal: a "-" before a negative value, no plus sign,
// no leading zeros; as much as fits.
template <std::size_t L>
constexpr void appendDecimal(BoundedText<L>& text, int value) {
  char digits[12] = {};
  std::size_t count = 0;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value)
                                 : static_cast<unsigned>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text.append(static_cast<unsigned char>('-'));
  while (count > 0) text.append(static_cast<unsigned char>(digits[--count]));
}

namespace textDetail {

// A string literal as a value, so that it can be a template argument.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N] = {};
  // Implicit, so that a string literal can stand as the template argument of
  // the `_cp866` literal operator.
  // cppcheck-suppress noExplicitConstructor
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

// The literal's character at `at` as a code point, moving `at` past it.
template <std::size_t N>
constexpr char32_t nextPoint(const char (&bytes)[N], std::size_t& at) {
  const char32_t point = platform::decodeUtf8(bytes, N - 1, at);
  if (point == platform::notUtf8)
    throw "a _cp866 literal holds bytes that are no UTF-8";
  return point;
}

// The code page 866 byte of a code point; a compile error when there is none.
constexpr char toCp866(char32_t point) {
  const int byte = platform::cp866ByteOf(point);
  if (byte < 0) throw "a _cp866 literal holds a character that is not in code page 866";
  return static_cast<char>(byte);
}

template <Utf8Literal S>
consteval std::size_t cp866Length() {
  std::size_t length = 0;
  for (std::size_t at = 0; at + 1 < sizeof S.bytes; ++length)
    nextPoint(S.bytes, at);
  return length;
}

template <Utf8Literal S>
inline constexpr auto cp866Bytes = [] {
  std::array<char, cp866Length<S>()> out{};
  std::size_t at = 0;
  for (char& c : out) c = toCp866(nextPoint(S.bytes, at));
  return out;
}();

}  // namespace textDetail

// "ОШИБКА"_cp866: the literal's UTF-8 text as code page 866 bytes, converted
// while compiling. A character outside the code page does not compile.
template <textDetail::Utf8Literal S>
consteval TextLiteral operator""_cp866() {
  return {{textDetail::cp866Bytes<S>.data(), textDetail::cp866Bytes<S>.size()}};
}

}  // namespace intcheck
