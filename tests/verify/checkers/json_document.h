// SPDX-License-Identifier: MIT
// A small, strict reader of JSON documents, enough for what intcheck-verify
// writes with --json: objects, arrays, strings, numbers, true, false, null.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace intcheck::testing {

struct JsonMember;

struct JsonValue {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  // A number's value, and its spelling as the document wrote it.
  double number = 0;
  // A string's characters, as UTF-8 (escapes decoded), or a number's
  // spelling.
  std::string text;
  std::vector<JsonValue> items;     // an array's
  std::vector<JsonMember> members;  // an object's, in order

  // The member named `name`; nullptr when there is none or this is no
  // object.
  const JsonValue* member(std::string_view name) const;
};

// One member of an object: its name and its value.
struct JsonMember {
  std::string name;
  JsonValue value;
};

// The value of a whole document. Anything that is not valid JSON text gives
// none, with the reason and the byte offset in *error: bytes that are not
// UTF-8, a control character or lone surrogate in a string, a number
// outside the grammar, a member name given twice in one object, anything
// but blanks after the value, an empty document.
std::optional<JsonValue> parseJson(std::string_view document, std::string* error);

}  // namespace intcheck::testing
