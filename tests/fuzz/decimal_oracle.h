// SPDX-License-Identifier: MIT
// The comparator's numbers as its documentation describes them, worked out
// here by other means than framework/numbers/decimal.h and tolerance_interval.h: the
// grammar is checked by splitting the token at its exponent mark, and a value
// is an integer digit string times a power of ten, compared and combined by
// schoolbook long arithmetic on std::string. Slow and plain on purpose;
// exponents are kept within reach (oracleExponentReach), so that the digit
// strings stay short.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace intcheck::fuzz {

// The largest written exponent the oracle works with; beyond it a value is
// out of its reach (and other checks judge it).
inline constexpr std::int64_t oracleExponentReach = 5000;

// ---- Unsigned integers as digit strings, no leading zero, "" for 0 --------

// `digits` without its leading zeros.
inline std::string trimmed(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string() : std::string(digits.substr(first));
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int compareUnsigned(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (a == b) return 0;
  return a < b ? -1 : 1;
}

inline std::string addUnsigned(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  for (std::size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
    int digit = carry;
    if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
    if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
    sum.push_back(static_cast<char>('0' + digit % 10));
    carry = digit / 10;
  }
  std::reverse(sum.begin(), sum.end());
  return trimmed(sum);
}

// a - b, for a >= b.
inline std::string subtractUnsigned(const std::string& a, const std::string& b) {
  std::string difference;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int digit = a[a.size() - 1 - i] - '0' - borrow;
    if (i < b.size()) digit -= b[b.size() - 1 - i] - '0';
    borrow = digit < 0;
    difference.push_back(static_cast<char>('0' + (digit + 10) % 10));
  }
  std::reverse(difference.begin(), difference.end());
  return trimmed(difference);
}

inline std::string multiplyUnsigned(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return std::string();
  std::string product(a.size() + b.size(), '0');
  for (std::size_t i = a.size(); i-- > 0;) {
    int carry = 0;
    for (std::size_t j = b.size(); j-- > 0;) {
      const int digit = (product[i + j + 1] - '0') + (a[i] - '0') * (b[j] - '0') + carry;
      product[i + j + 1] = static_cast<char>('0' + digit % 10);
      carry = digit / 10;
    }
    product[i] = static_cast<char>(product[i] + carry);
  }
  return trimmed(product);
}

// ---- Signed integers as a sign and digits -----------------------------------

struct OracleInteger {
  bool negative = false;  // never for 0
  std::string magnitude;
};

inline OracleInteger signedSum(const OracleInteger& a, const OracleInteger& b) {
  OracleInteger sum;
  if (a.negative == b.negative) {
    sum.magnitude = addUnsigned(a.magnitude, b.magnitude);
    sum.negative = a.negative;
  } else if (compareUnsigned(a.magnitude, b.magnitude) >= 0) {
    sum.magnitude = subtractUnsigned(a.magnitude, b.magnitude);
    sum.negative = a.negative;
  } else {
    sum.magnitude = subtractUnsigned(b.magnitude, a.magnitude);
    sum.negative = b.negative;
  }
  if (sum.magnitude.empty()) sum.negative = false;
  return sum;
}

inline OracleInteger integerOf(std::int64_t value) {
  OracleInteger integer;
  integer.negative = value < 0;
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  integer.magnitude = magnitude == 0 ? std::string() : std::to_string(magnitude);
  return integer;
}

// The integer as a token writes it: "-" before a negative one, "0" for 0.
inline std::string written(const OracleInteger& integer) {
  if (integer.magnitude.empty()) return "0";
  return (integer.negative ? "-" : "") + integer.magnitude;
}

// ---- The grammar -------------------------------------------------------------

inline bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What the grammar says of a token.
struct OracleSyntax {
  bool number = false;
  bool integer = false;
};

// A number is [sign] mantissa [("e" | "E") [sign] digits], where the mantissa
// is digits with at most one point and at least one digit.
inline OracleSyntax oracleSyntax(std::string_view token) {
  OracleSyntax syntax;
  std::string_view rest = token;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
  const std::size_t mark = rest.find_first_of("eE");
  std::string_view mantissa = rest.substr(0, mark);
  const std::size_t point = mantissa.find('.');
  std::string whole(mantissa);
  if (point != std::string_view::npos) whole.erase(point, 1);
  if (whole.empty() || !allDigits(whole)) return syntax;
  if (mark != std::string_view::npos) {
    std::string_view exponent = rest.substr(mark + 1);
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-'))
      exponent.remove_prefix(1);
    if (exponent.empty() || !allDigits(exponent)) return syntax;
  }
  syntax.number = true;
  syntax.integer = point == std::string_view::npos && mark == std::string_view::npos;
  return syntax;
}

// ---- Values --------------------------------------------------------------------

// A number's value: (-1 if negative) x mantissa x 10^scale.
struct OracleNumber {
  bool negative = false;  // never for 0
  std::string mantissa;   // no leading zero; "" for 0
  std::int64_t scale = 0;
};

// The value of a number token whose written exponent is within reach;
// nothing for a token that is no number or whose exponent is beyond reach.
inline std::optional<OracleNumber> oracleValue(std::string_view token) {
  if (!oracleSyntax(token).number) return std::nullopt;
  OracleNumber number;
  std::string_view rest = token;
  if (rest[0] == '+' || rest[0] == '-') {
    number.negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  const std::size_t mark = rest.find_first_of("eE");
  const std::string_view mantissa = rest.substr(0, mark);
  std::int64_t writtenExponent = 0;
  if (mark != std::string_view::npos) {
    std::string_view exponent = rest.substr(mark + 1);
    bool negative = false;
    if (exponent[0] == '+' || exponent[0] == '-') {
      negative = exponent[0] == '-';
      exponent.remove_prefix(1);
    }
    const std::string digits = trimmed(exponent);
    if (digits.size() > 6) return std::nullopt;
    writtenExponent = digits.empty() ? 0 : std::stoll(digits);
    if (writtenExponent > oracleExponentReach) return std::nullopt;
    if (negative) writtenExponent = -writtenExponent;
  }
  const std::size_t point = mantissa.find('.');
  std::string digits(mantissa);
  std::int64_t fraction = 0;
  if (point != std::string_view::npos) {
    digits.erase(point, 1);
    fraction = static_cast<std::int64_t>(mantissa.size() - point - 1);
  }
  number.mantissa = trimmed(digits);
  number.scale = writtenExponent - fraction;
  if (number.mantissa.empty()) number.negative = false;
  return number;
}

// `number` with its mantissa padded with zeros down to `scale` (at most its
// own scale).
inline std::string mantissaAt(const OracleNumber& number, std::int64_t scale) {
  if (number.mantissa.empty()) return std::string();
  return number.mantissa + std::string(static_cast<std::size_t>(number.scale - scale), '0');
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int oracleCompare(const OracleNumber& a, const OracleNumber& b) {
  const int aSign = a.mantissa.empty() ? 0 : (a.negative ? -1 : 1);
  const int bSign = b.mantissa.empty() ? 0 : (b.negative ? -1 : 1);
  if (aSign != bSign) return aSign < bSign ? -1 : 1;
  if (aSign == 0) return 0;
  const std::int64_t scale = std::min(a.scale, b.scale);
  const int order = compareUnsigned(mantissaAt(a, scale), mantissaAt(b, scale));
  return aSign > 0 ? order : -order;
}

inline OracleNumber oracleSum(const OracleNumber& a, const OracleNumber& b) {
  const std::int64_t scale = std::min(a.scale, b.scale);
  const OracleInteger sum = signedSum({a.negative, mantissaAt(a, scale)},
                                      {b.negative, mantissaAt(b, scale)});
  return {sum.negative, sum.magnitude, scale};
}

inline OracleNumber oracleNegated(OracleNumber a) {
  if (!a.mantissa.empty()) a.negative = !a.negative;
  return a;
}

inline OracleNumber oracleAbsolute(OracleNumber a) {
  a.negative = false;
  return a;
}

inline OracleNumber oracleProduct(const OracleNumber& a, const OracleNumber& b) {
  OracleNumber product;
  product.mantissa = multiplyUnsigned(a.mantissa, b.mantissa);
  product.negative = !product.mantissa.empty() && a.negative != b.negative;
  product.scale = a.scale + b.scale;
  return product;
}

// The comparator's tests, as written: |s - a| <= e absolute, |s - a| <=
// e x |a| relative, either when both are set (null for one not set); with
// neither, s = a.
inline bool oracleWithin(const OracleNumber& output, const OracleNumber& answer,
                         const OracleNumber* absolute, const OracleNumber* relative) {
  const OracleNumber distance = oracleAbsolute(oracleSum(output, oracleNegated(answer)));
  if (!absolute && !relative) return distance.mantissa.empty();
  if (absolute && oracleCompare(distance, *absolute) <= 0) return true;
  return relative &&
         oracleCompare(distance, oracleProduct(*relative, oracleAbsolute(answer))) <= 0;
}

// The interval's ends a - w and a + w, w the wider tolerance set (0 for
// none).
inline void oracleEnds(const OracleNumber& answer, const OracleNumber* absolute,
                       const OracleNumber* relative, OracleNumber& lower, OracleNumber& upper) {
  OracleNumber width;
  if (absolute) width = *absolute;
  if (relative) {
    const OracleNumber scaled = oracleProduct(*relative, oracleAbsolute(answer));
    if (oracleCompare(scaled, width) > 0) width = scaled;
  }
  lower = oracleSum(answer, oracleNegated(width));
  upper = oracleSum(answer, width);
}

// `number` written as a token whose exponent is its own plus `offset` (a
// signed integer of any size): the mantissa's digits with a point after
// `point` of them (none when `point` is past them), then the exponent.
inline std::string oracleToken(const OracleNumber& number, const OracleInteger& offset,
                               std::size_t point) {
  std::string digits = number.mantissa.empty() ? std::string("0") : number.mantissa;
  std::int64_t fraction = 0;
  if (point < digits.size()) {
    fraction = static_cast<std::int64_t>(digits.size() - point);
    digits.insert(point, ".");
  }
  const OracleInteger exponent = signedSum(offset, integerOf(number.scale + fraction));
  return (number.negative ? "-" : "") + digits + "e" + written(exponent);
}

}  // namespace intcheck::fuzz
