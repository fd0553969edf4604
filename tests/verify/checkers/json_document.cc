// SPDX-License-Identifier: MIT
#include "tests/verify/checkers/json_document.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace intcheck::testing {
namespace {

// Reads one document, its containers kept on a stack of their own (no
// recursion); the first fault met stops it.
class Reader {
 public:
  // Keeps only a view, so the caller's bytes must outlive the reader.
  explicit Reader(std::string_view text) : text_(text) {}

  // Success is decided by fault_ being empty, not by what readAll returns, since text left after a
  // complete value is a fault too: "[1]]" stops with at_ at 3, the second bracket. On a fault the
  // partly filled root is dropped.
  std::optional<JsonValue> document(std::string* error) {
    JsonValue root;
    if (readAll(&root)) {
      skipBlanks();
      if (at_ != text_.size()) fault("text after the document's value");
    }
    if (!fault_.empty()) {
      if (error != nullptr) *error = fault_ + " at byte " + std::to_string(at_);
      return std::nullopt;
    }
    return root;
  }

 private:
  // Nesting deeper than this is taken for a broken document.
  static constexpr std::size_t depthLimit = 64;

  // Returns false so that callers can record and leave in one statement. The first reason wins:
  // when readHex fails inside a surrogate pair, its message stays and readEscape's later one is
  // ignored.
  bool fault(const std::string& what) {
    if (fault_.empty()) fault_ = what;
    return false;
  }

  bool atEnd() const { return at_ >= text_.size(); }
  // The '\0' given at the end can also be a real byte of the text, so code that must tell them
  // apart asks atEnd() as well.
  char peek() const { return atEnd() ? '\0' : text_[at_]; }

  void skipBlanks() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
      ++at_;
  }

  bool take(char c) {
    if (peek() != c || atEnd()) return false;
    ++at_;
    return true;
  }

  // substr shortens itself at the end of the text, so "tru" compares unequal instead of reading
  // past it. What follows the word is left to the caller: in "truex" the x is refused afterwards
  // as trailing text.
  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return fault("an unknown word");
    at_ += word.size();
    return true;
  }

  // The place of the next item of the open container `open`: a new array
  // item, or a new object member once its name and colon are read. Null
  // after a fault.
  JsonValue* nextSlot(JsonValue* open) {
    skipBlanks();
    if (open->kind == JsonValue::Kind::array) {
      // The item exists before its value is read. In "[1,]" this slot is made, then readScalar
      // finds the bracket and faults.
      open->items.emplace_back();
      return &open->items.back();
    }
    std::string name;
    if (peek() != '"') {
      fault("an object member without a quoted name");
      return nullptr;
    }
    if (!readString(&name)) return nullptr;
    if (open->member(name) != nullptr) {
      fault("the member \"" + name + "\" twice");
      return nullptr;
    }
    skipBlanks();
    if (!take(':')) {
      fault("no colon after a member name");
      return nullptr;
    }
    open->members.push_back(JsonMember{std::move(name), JsonValue{}});
    return &open->members.back().value;
  }

  // Reads the document's value into `root`. A container's pointer stays
  // valid while it is open: its parent gets no other item until it closes.
  bool readAll(JsonValue* root) {
    std::vector<JsonValue*> open;
    JsonValue* target = root;
    // True while a value must come next, to be stored in `target`; false once one is complete and
    // a comma, a closing mark or the end must follow. In "[1,2]" it turns false after 1, true
    // after the comma and false after 2.
    bool valueDue = true;
    for (;;) {
      if (valueDue) {
        skipBlanks();
        if (atEnd()) return fault("the document ends where a value belongs");
        const char c = peek();
        if (c == '{' || c == '[') {
          // Tested before the push, so 64 containers may be open at once and the 65th is refused.
          if (open.size() == depthLimit) return fault("nesting too deep");
          ++at_;
          // The kind must be set before nextSlot runs, which chooses between item and member by
          // it.
          target->kind = c == '{' ? JsonValue::Kind::object : JsonValue::Kind::array;
          open.push_back(target);
          skipBlanks();
          // Only here may a container close without an item. After a comma nextSlot is called at
          // once, so "{\"a\": 1,}" fails for want of a quoted name.
          if (take(c == '{' ? '}' : ']')) {
            open.pop_back();
            valueDue = false;
          } else {
            target = nextSlot(open.back());
            if (target == nullptr) return false;
            continue;
          }
        } else {
          if (!readScalar(target)) return false;
          valueDue = false;
        }
      }
      // The root is complete; document() checks what comes after it.
      if (open.empty()) return true;
      skipBlanks();
      JsonValue* container = open.back();
      const bool object = container->kind == JsonValue::Kind::object;
      // The closed container is itself a finished value of its parent, so valueDue stays false and
      // the next round looks for the parent's comma or closing mark.
      if (take(object ? '}' : ']')) {
        open.pop_back();
        continue;
      }
      if (!take(','))
        return fault(object ? "no comma or brace after an object member"
                            : "no comma or bracket after an array item");
      target = nextSlot(container);
      if (target == nullptr) return false;
      valueDue = true;
    }
  }

  // Relies on a fresh `value`: null and false set no more than they must and leave the rest to
  // JsonValue's defaults.
  bool readScalar(JsonValue* value) {
    switch (peek()) {
      case '"':
        value->kind = JsonValue::Kind::string;
        return readString(&value->text);
      case 't':
        value->kind = JsonValue::Kind::boolean;
        value->boolean = true;
        return literal("true");
      case 'f':
        value->kind = JsonValue::Kind::boolean;
        return literal("false");
      case 'n':
        return literal("null");
      // Any other byte is tried as a number, so a stray letter or bracket ends in readNumber's "no
      // value where one belongs".
      default:
        value->kind = JsonValue::Kind::number;
        return readNumber(value);
    }
  }

  bool readDigits() {
    const std::size_t start = at_;
    while (!atEnd() && peek() >= '0' && peek() <= '9') ++at_;
    return at_ > start;
  }

  // Walks the grammar by hand, because strtod alone would also take forms such as "0x10" or "inf".
  // For "-2.5e3" it takes the sign, 2, the point with 5, then e with 3, and only then converts.
  bool readNumber(JsonValue* value) {
    const std::size_t start = at_;
    take('-');
    // A leading zero must be the whole integer part: "0.5" passes, "01" does not.
    if (take('0')) {
      if (peek() >= '0' && peek() <= '9') return fault("a number with a leading zero");
    } else if (!readDigits()) {
      return fault("no value where one belongs");
    }
    if (take('.') && !readDigits()) return fault("a number without digits after its point");
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!readDigits()) return fault("a number without digits in its exponent");
    }
    // The copy gives strtod the terminating null that a view lacks, and keeps the spelling for
    // callers that need exact digits.
    value->text = std::string(text_.substr(start, at_ - start));
    value->number = std::strtod(value->text.c_str(), nullptr);
    return true;
  }

  // Four hexadecimal digits after "\u".
  bool readHex(std::uint32_t* unit) {
    *unit = 0;
    // at_ moves with each digit, so a fault points at the offending byte. "00e9" builds up 0, 0,
    // 14, then 14 * 16 + 9 = 233.
    for (int i = 0; i < 4; ++i, ++at_) {
      const char c = peek();
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0 || atEnd()) return fault("a \\u escape without four hexadecimal digits");
      *unit = *unit * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  }

  // Expects a code point already checked by readEscape: no surrogate, at most 0x10FFFF. For 0xE9
  // the two-byte branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
  static void appendUtf8(std::uint32_t code, std::string* out) {
    if (code < 0x80) {
      *out += static_cast<char>(code);
    } else if (code < 0x800) {
      *out += static_cast<char>(0xC0 | (code >> 6));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *out += static_cast<char>(0xE0 | (code >> 12));
      *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *out += static_cast<char>(0xF0 | (code >> 18));
      *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Called with at_ just past the backslash.
  bool readEscape(std::string* out) {
    const char c = peek();
    ++at_;
    switch (c) {
      case '"': *out += '"'; return true;
      case '\\': *out += '\\'; return true;
      case '/': *out += '/'; return true;
      case 'b': *out += '\b'; return true;
      case 'f': *out += '\f'; return true;
      case 'n': *out += '\n'; return true;
      case 'r': *out += '\r'; return true;
      case 't': *out += '\t'; return true;
      case 'u': break;
      default: return fault("an unknown escape");
    }
    std::uint32_t unit = 0;
    if (!readHex(&unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return fault("a lone low surrogate");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      std::uint32_t low = 0;
      // The operands consume text from left to right, so their order is the order of the second
      // escape's characters.
      if (!take('\\') || !take('u') || !readHex(&low) || low < 0xDC00 || low > 0xDFFF)
        return fault("a high surrogate without its low one");
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(unit, out);
    return true;
  }

  // One UTF-8 character of a string, copied whole: shortest form, no
  // surrogates, nothing past U+10FFFF.
  bool readCharacter(std::string* out) {
    const auto lead = static_cast<unsigned char>(peek());
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return fault("a byte that starts no UTF-8 character");
    }
    // Must precede the loop, which indexes text_ without a check of its own.
    if (at_ + length > text_.size()) return fault("a UTF-8 character cut short");
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text_[at_ + i]);
      if ((next & 0xC0) != 0x80) return fault("a UTF-8 character cut short");
      code = (code << 6) | (next & 0x3F);
    }
    // The lead byte alone cannot rule these out: ED A0 80 has the right shape but decodes to
    // 0xD800, a surrogate.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return fault("a UTF-8 sequence that is no character");
    out->append(text_.substr(at_, length));
    at_ += length;
    return true;
  }

  // Skips the opening quote unseen, so callers must have peeked at it. It appends, so `out` must
  // start empty.
  bool readString(std::string* out) {
    ++at_;
    for (;;) {
      if (atEnd()) return fault("a string without its closing quote");
      const char c = peek();
      if (c == '"') {
        ++at_;
        return true;
      }
      // Must come before readCharacter, which takes any byte below 0x80. Without the cast, a
      // signed char would make UTF-8 bytes negative and refuse them here.
      if (static_cast<unsigned char>(c) < 0x20) return fault("a control character in a string");
      if (c == '\\') {
        ++at_;
        if (!readEscape(out)) return false;
      } else if (!readCharacter(out)) {
        return false;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string fault_;
};

}  // namespace

// A linear search; the pointer is valid only while the object's members are left unchanged.
const JsonValue* JsonValue::member(std::string_view name) const {
  if (kind != Kind::object) return nullptr;
  for (const JsonMember& entry : members)
    if (entry.name == name) return &entry.value;
  return nullptr;
}

// On success *error is left as it was; `error` may be null when the reason is not wanted.
std::optional<JsonValue> parseJson(std::string_view document, std::string* error) {
  return Reader(document).document(error);
}

}  // namespace intcheck::testing
