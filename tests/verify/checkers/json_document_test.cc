// SPDX-License-Identifier: MIT
// The test's own reader of JSON: the values of a document, and every kind of
// text that is no JSON refused with a reason.

#include "tests/verify/checkers/json_document.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using intcheck::testing::JsonValue;
using intcheck::testing::parseJson;

TEST(JsonDocument, ReadsValues) {
  std::string error;
  const auto document = parseJson(
      " {\"a\": [1, -2.5e3, true, false, null], \"b\": \"x\\\"\\\\\\/\\n\\u00e9\\ud83d\\ude00é\","
      " \"c\": {}} ",
      &error);
  ASSERT_TRUE(document) << error;
  const JsonValue* a = document->member("a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->items.size(), 5u);
  EXPECT_EQ(a->items[0].number, 1);
  EXPECT_EQ(a->items[1].number, -2500);
  EXPECT_EQ(a->items[1].text, "-2.5e3");
  EXPECT_TRUE(a->items[2].boolean);
  // The kind is checked too, because `boolean` is false by default and would look right on a null.
  EXPECT_EQ(a->items[3].kind, JsonValue::Kind::boolean);
  EXPECT_FALSE(a->items[3].boolean);
  EXPECT_EQ(a->items[4].kind, JsonValue::Kind::null);
  const JsonValue* b = document->member("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text, "x\"\\/\né😀é");
  EXPECT_EQ(document->member("c")->kind, JsonValue::Kind::object);
  EXPECT_EQ(document->member("d"), nullptr);
}

// Containers inside containers, each item where it belongs, as deep as 64.
TEST(JsonDocument, ReadsNestedContainers) {
  std::string error;
  const auto document = parseJson("[[], {\"x\": [{\"y\": [1, [2]]}, 3]}, [[4]]]", &error);
  ASSERT_TRUE(document) << error;
  ASSERT_EQ(document->items.size(), 3u);
  EXPECT_TRUE(document->items[0].items.empty());
  const JsonValue* x = document->items[1].member("x");
  ASSERT_NE(x, nullptr);
  ASSERT_EQ(x->items.size(), 2u);
  const JsonValue* y = x->items[0].member("y");
  ASSERT_NE(y, nullptr);
  ASSERT_EQ(y->items.size(), 2u);
  EXPECT_EQ(y->items[1].items[0].number, 2);
  EXPECT_EQ(x->items[1].number, 3);
  EXPECT_EQ(document->items[2].items[0].items[0].number, 4);
  // The deepest nesting allowed; the test below refuses 65.
  EXPECT_TRUE(parseJson(std::string(64, '[') + std::string(64, ']'), &error)) << error;
}

TEST(JsonDocument, RefusesWhatIsNoJson) {
  // The texts cover structure, strings, numbers and words. Among the raw bytes, C0 AF is an
  // overlong slash and ED A0 80 an encoded surrogate. The tab is a real control character, since
  // C++ has already turned \t into one, while \\x41 reaches the reader as an escape JSON does not
  // know.
  const std::vector<std::string> faulty = {
      "",
      "{",
      "{\"a\": 1,}",
      "[1 2]",
      "{\"a\": 1} x",
      "{\"a\": 1, \"a\": 2}",
      "{a: 1}",
      "\"tab\there\"",
      std::string("\"raw \xff byte\""),
      std::string("\"cut \xc3\""),
      std::string("\"overlong \xc0\xaf\""),
      std::string("\"surrogate \xed\xa0\x80\""),
      "\"\\ud800 alone\"",
      "\"\\udc00 alone\"",
      "\"\\x41\"",
      "01",
      "1.",
      "-",
      "1e",
      "tru",
      "nul",
      "[[1]",
      "[1]]",
      "{\"a\" 1}",
      std::string(65, '[') + std::string(65, ']'),
  };
  for (const std::string& text : faulty) {
    // Fresh for each text, so that a reason left by an earlier one cannot satisfy the check below.
    std::string error;
    // PrintToString escapes the raw bytes, which keeps a failure message readable.
    EXPECT_FALSE(parseJson(text, &error)) << ::testing::PrintToString(text);
    EXPECT_NE(error, "") << ::testing::PrintToString(text);
  }
}

}  // namespace
