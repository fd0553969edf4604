// SPDX-License-Identifier: MIT
#include "framework/numbers/integer_syntax.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck {
namespace {

// Checks parseLongint against tables of tokens, each paired with the 32-bit value it must give or
// with nullopt where it must be refused. Each test hands its table to expectCases, which calls the
// parser once per row and keeps nothing between rows. The tables cover decimals up to both ends of
// the range, decimals past it, $ hexadecimal read as a 32-bit pattern, hexadecimal with too many
// digits, and malformed tokens.
constexpr std::optional<std::int32_t> rejected = std::nullopt;

// The token is a std::string because some rows hold NUL bytes: std::string("12\0", 3) keeps all
// three characters, where a bare literal would stop after 12.
struct Case {
  std::string token;
  std::optional<std::int32_t> value;
};

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(parseLongint(c.token), c.value) << ::testing::PrintToString(c.token);
}

// Leading zeros do not count towards the range: 254 zeros and a 7 make a 255-character token that
// still gives 7.
TEST(IntegerSyntax, Decimal) {
  expectCases({
      {"0", 0},
      {"-0", 0},
      {"+0", 0},
      {"+17", 17},
      {"-17", -17},
      {"007", 7},
      {"0000000000000000000042", 42},
      {"2147483647", 2147483647},
      {"+2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-00000000002147483648", INT32_MIN},
      {"-2147483647", -2147483647},
      {"1000000000", 1000000000},
      {"2147483640", 2147483640},
      {std::string(254, '0') + "7", 7},
      {std::string(245, '0') + "2147483647", 2147483647},
  });
}

TEST(IntegerSyntax, DecimalOutOfRangeIsRejectedWithoutWrapping) {
  expectCases({
      {"2147483648", rejected},
      {"+2147483648", rejected},
      {"-2147483649", rejected},
      {"2147483650", rejected},   // passes the limit on its last digit only
      {"3000000000", rejected},
      {"4294967295", rejected},
      {"4294967296", rejected},   // 2^32: would wrap to 0
      {"4294967297", rejected},   // 2^32 + 1: would wrap to 1
      {"-4294967297", rejected},  // would wrap to -1
      {"18446744073709551617", rejected},  // 2^64 + 1: would wrap a 64-bit sum to 1
      {"21474836470", rejected},
      {"00000000000000000000002147483648", rejected},
      {std::string(255, '9'), rejected},
  });
}

// The digits form a 32-bit two's complement pattern, and a minus then negates it modulo 2^32:
// $FFFFFFFF is -1, so -$FFFFFFFF is 1, while -$80000000 comes back as INT32_MIN.
TEST(IntegerSyntax, Hexadecimal) {
  expectCases({
      {"$7FFFFFFF", 2147483647},
      {"$80000000", INT32_MIN},
      {"$ffffffff", -1},
      {"$FFFFFFFF", -1},
      {"$FfFf", 65535},
      {"$0000000000FF", 255},
      {"$0FFFFFFFF", -1},
      {"$0", 0},
      {"-$0", 0},
      {"+$0", 0},
      {"-$10", -16},
      {"-$FFFFFFFF", 1},
      {"-$80000000", INT32_MIN},
      {"-$7FFFFFFF", -2147483647},
      {"+$a", 10},
      {"$01234567", 0x01234567},
      {"$89ABCDEF", static_cast<std::int32_t>(0x89ABCDEFu)},
      {"$0FFFFFFF", 0x0FFFFFFF},
      {"$" + std::string(246, '0') + "12345678", 0x12345678},
  });
}

// The eight digits are counted from the first nonzero one, so $0FFFFFFFF passes above, while
// $100000000, whose low 32 bits are all 0, must not come out as 0.
TEST(IntegerSyntax, HexadecimalPastEightDigitsIsRejected) {
  expectCases({
      {"$100000000", rejected},
      {"$FFFFFFFF0", rejected},
      {"$1FFFFFFF0", rejected},
      {"$10000000F", rejected},
      {"$0123456789abcdef", rejected},
      {"-$100000000", rejected},
      {"$" + std::string(254, 'f'), rejected},
  });
}

// Some literals are split because an escape would swallow the characters after it: "\0" "12" is a
// NUL, 1 and 2, but "\012" is a single line feed.
TEST(IntegerSyntax, MalformedTokensAreRejected) {
  expectCases({
      {"", rejected},
      {"+", rejected},
      {"-", rejected},
      {"$", rejected},
      {"+$", rejected},
      {"-$", rejected},
      {"$-1", rejected},
      {"$+1", rejected},
      {"--1", rejected},
      {"++1", rejected},
      {"+-1", rejected},
      {"-+1", rejected},
      {"$$1", rejected},
      {"1$", rejected},
      {"1-", rejected},
      {"12abc", rejected},
      {"$1G", rejected},
      {"$G", rejected},
      {"$ 1", rejected},
      {"1.0", rejected},
      {"1e3", rejected},
      {"1,000", rejected},
      {"1_000", rejected},
      {"0x10", rejected},
      {"$0x10", rejected},
      {"abc", rejected},
      {"12\x0c", rejected},                 // form feed belongs to the token
      {std::string("\0" "12", 3), rejected},
      {std::string("12\0", 3), rejected},
      {"\xef\xbb\xbf" "5", rejected},       // UTF-8 signature
      {"\xd9\xa1", rejected},               // a non-ASCII digit
      {"\xb5", rejected},
      {" 5", rejected},                     // the readers take blanks off first
      {"5 ", rejected},
      {"/", rejected},  // the codes just below '0' and above '9'
      {":", rejected},
      {"$@", rejected},  // and around the hexadecimal letters
      {"$`", rejected},
      {"$g", rejected},
  });
}

}  // namespace
}  // namespace intcheck
