// SPDX-License-Identifier: MIT
#include "tests/support/judge_reading.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/code_page.h"

namespace intcheck::testing {
namespace {

// The glyphs of the bytes 0x00 to 0x1F in a judge's line: the console's,
// with the four codes that act on a console shown too, and NUL as ␀, since
// the console's blank for it would read as a separator between two tokens.
constexpr const char* controlGlyphs[32] = {
    "␀", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

// The glyphs of the bytes 0x80 to 0xFF, in order; the last is the no-break
// space.
constexpr std::string_view highGlyphs =
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    "абвгдежзийклмноп░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";

// The UTF-8 glyph of every byte, built once from the two tables.
const std::vector<std::string>& glyphTable() {
  // The lambda runs once, on the first call. The table must end up with 256 entries in byte order,
  // since callers index it with an unsigned char and no bounds check: 32 control glyphs, 95 for
  // 0x20 to 0x7E, one for 0x7F and 128 from highGlyphs.
  static const std::vector<std::string> table = [] {
    std::vector<std::string> glyphs;
    for (const char* glyph : controlGlyphs) glyphs.emplace_back(glyph);
    for (int byte = 0x20; byte < 0x7F; ++byte) glyphs.emplace_back(1, static_cast<char>(byte));
    glyphs.emplace_back("⌂");
    for (std::size_t at = 0; at < highGlyphs.size();) {
      // Cuts highGlyphs into characters: a lead byte, then the continuation bytes (10xxxxxx) after
      // it. "А" is D0 90, so `end` moves from 1 to 2 and two bytes are taken; "░" is E2 96 91 and
      // takes three.
      std::size_t end = at + 1;
      while (end < highGlyphs.size() && (static_cast<unsigned char>(highGlyphs[end]) & 0xC0) == 0x80)
        ++end;
      glyphs.emplace_back(highGlyphs.substr(at, end - at));
      at = end;
    }
    return glyphs;
  }();
  return table;
}

// The bytes whose glyph CMS refuses in a message.
bool refusedByCms(unsigned char byte) {
  // Their glyphs in the table are ¶, §, °, ·, ¤ and the no-break space, which all lie within
  // U+007F to U+00BF. A change to either glyph table can change this set.
  return byte == 0x14 || byte == 0x15 || byte == 0xF8 || byte == 0xFA || byte == 0xFD ||
         byte == 0xFF;
}

std::string endOf(const RunEnd& run) {
  // The signal goes first because the exit status means nothing after one.
  if (run.signal != 0) return "signal " + std::to_string(run.signal);
  return "exit " + std::to_string(run.exitStatus);
}

// `bytes` for an account: printable ASCII and UTF-8 as they are, every other
// byte (control codes, stray bytes) as \xNN.
std::string shown(const std::string& bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string text = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash and the quote are escaped as well, so neither can be mistaken for an escape or
    // for the closing quote: a quote becomes \x22, a line feed \x0a.
    if ((byte >= 0x20 && byte < 0x7F && c != '\\' && c != '"') || byte >= 0x80) {
      text += c;
    } else {
      text += "\\x";
      text += hex[byte >> 4];
      text += hex[byte & 15];
    }
  }
  return text + "\"";
}

std::string wholeFile(const std::filesystem::path& path) {
  // Binary mode keeps CR LF as written. A file that cannot be opened gives an empty string, just
  // as an empty file does.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

std::string judgeGlyphs(const std::string& cp866) {
  std::string out;
  // Where char is signed, a byte from 0x80 up is negative, and without the cast it would index
  // before the table.
  for (const char c : cp866) out += glyphTable()[static_cast<unsigned char>(c)];
  return out;
}

std::string cmsGlyphs(const std::string& cp866) {
  std::string out;
  for (const char c : cp866) {
    const auto byte = static_cast<unsigned char>(c);
    out += refusedByCms(byte) ? std::string("?") : glyphTable()[byte];
  }
  return out;
}

bool cmsAcceptsMessage(const std::string& line) {
  for (std::size_t at = 0; at < line.size();) {
    // The loop has no step of its own: it relies on decodeUtf8 moving `at` past what it read.
    const char32_t point = platform::decodeUtf8(line.data(), line.size(), at);
    // Bytes that are no UTF-8, surrogates, and the points CMS refuses.
    if (point == platform::notUtf8 || (point >= 0xD800 && point <= 0xDFFF)) return false;
    // A tab, U+0009, falls between the first two ranges and passes. An empty line passes too, as
    // the loop never runs.
    if (point <= 0x08 || (point >= 0x0A && point <= 0x1F) || (point >= 0x7F && point <= 0xBF))
      return false;
  }
  return true;
}

// ---- Kattis and DOMjudge ----------------------------------------------------

KattisReading readAsKattis(const RunEnd& run, const std::string& feedbackFolder,
                           const std::vector<std::string>& before) {
  KattisReading reading;
  if (run.signal == 0 && run.exitStatus == 42)
    reading.verdict = "accepted";
  else if (run.signal == 0 && run.exitStatus == 43)
    reading.verdict = "rejected";
  else
    reading.verdict = "judge error (" + endOf(run) + ")";
  std::error_code error;
  // With the error_code overload a missing folder does not throw here; the reading then has no
  // judge message and no other feedback.
  if (std::filesystem::is_directory(feedbackFolder, error)) {
    for (const auto& entry : std::filesystem::directory_iterator(feedbackFolder, error)) {
      const std::string name = entry.path().filename().string();
      // Tested before the `before` list, so a message file that was there already is still read. A
      // judgemessage.txt that is not a regular file falls through to the other entries.
      if (name == "judgemessage.txt" && entry.is_regular_file(error))
        reading.judgeMessage = wholeFile(entry.path());
      else if (std::find(before.begin(), before.end(), name) == before.end())
        reading.otherFeedback.push_back(name);
    }
  }
  // Directory order is unspecified, and operator== compares the lists element by element.
  std::sort(reading.otherFeedback.begin(), reading.otherFeedback.end());
  reading.standardOutput = run.standardOutput;
  reading.standardError = run.standardError;
  return reading;
}

namespace {

// The wording must match readAsKattis letter for letter, since expected and actual readings are
// compared as strings.
std::string kattisVerdictOf(int status) {
  if (status == 42) return "accepted";
  if (status == 43) return "rejected";
  return "judge error (exit " + std::to_string(status) + ")";
}

}  // namespace

KattisReading kattisRecorded(int status, const std::string& line) {
  KattisReading reading;
  reading.verdict = kattisVerdictOf(status);
  // Set even for an empty `line`: an empty message file is not equal to an absent one.
  reading.judgeMessage = line;
  return reading;
}

KattisReading kattisUnrecorded(int status, const std::string& line) {
  KattisReading reading;
  reading.verdict = kattisVerdictOf(status);
  reading.standardError = line;
  return reading;
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it belongs in the namespace of its
// type. The bare (none) stands apart from a message with that text, which would be quoted.
void PrintTo(const KattisReading& reading, std::ostream* out) {
  *out << "{" << reading.verdict << ", judgemessage.txt "
       << (reading.judgeMessage ? shown(*reading.judgeMessage) : std::string("(none)"))
       << ", other feedback [";
  for (const std::string& name : reading.otherFeedback) *out << " " << shown(name);
  *out << " ], standard output " << shown(reading.standardOutput) << ", standard error "
       << shown(reading.standardError) << "}";
}

// ---- CMS --------------------------------------------------------------------

namespace {

// True when `text` is one line holding a decimal number, ended by a line feed.
bool isOutcomeLine(const std::string& text) {
  // The size test turns away an empty output and a lone line feed.
  if (text.size() < 2 || text.back() != '\n') return false;
  const std::string number = text.substr(0, text.size() - 1);
  const std::size_t point = number.find('.');
  const auto digits = [](const std::string& part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
  };
  // Digits are needed on both sides of a point: "1.0" splits into "1" and "0" and passes, while
  // "1.", ".5", "-1" and "1.0.0" fail. So does "1.0" ended by CR LF, because the CR stays in the
  // second part.
  if (point == std::string::npos) return digits(number);
  return digits(number.substr(0, point)) && digits(number.substr(point + 1));
}

}  // namespace

CmsReading readAsCms(const RunEnd& run) {
  CmsReading reading;
  if (run.signal == 0 && run.exitStatus == 0) {
    // The number is kept as printed, so "1" and "1.0" give different readings.
    reading.evaluation = isOutcomeLine(run.standardOutput)
                             ? "outcome " + run.standardOutput.substr(0, run.standardOutput.size() - 1)
                             : "unreadable outcome " + shown(run.standardOutput);
  } else {
    reading.evaluation = "failed evaluation (" + endOf(run) + ")";
    if (!run.standardOutput.empty())
      reading.evaluation += ", standard output " + shown(run.standardOutput);
  }
  // Splits at the first line feed: "a\nb\n" gives the message "a" and "b\n" after it.
  const std::size_t lineEnd = run.standardError.find('\n');
  if (lineEnd == std::string::npos) {
    reading.message = run.standardError;
    // This marker keeps an unterminated message from equalling a cmsExpected reading, whose
    // afterMessage is empty.
    reading.afterMessage = "(no line feed)";
  } else {
    reading.message = run.standardError.substr(0, lineEnd);
    reading.afterMessage = run.standardError.substr(lineEnd + 1);
  }
  reading.messageAccepted = cmsAcceptsMessage(reading.message);
  return reading;
}

CmsReading cmsExpected(const std::string& outcome, int status, const std::string& message) {
  CmsReading reading;
  // The failed form has no standard output part, so a failed run that also wrote there does not
  // match it.
  reading.evaluation = outcome.empty()
                           ? "failed evaluation (exit " + std::to_string(status) + ")"
                           : "outcome " + outcome;
  reading.message = message.substr(0, message.find('\n'));
  // Set without a check, so a run whose message CMS refuses never equals this reading.
  reading.messageAccepted = true;
  return reading;
}

void PrintTo(const CmsReading& reading, std::ostream* out) {
  *out << "{" << reading.evaluation << ", message " << shown(reading.message)
       << (reading.messageAccepted ? "" : " (refused by CMS)") << ", after it "
       << shown(reading.afterMessage) << "}";
}

// ---- ejudge -----------------------------------------------------------------

EjudgeReading readAsEjudge(const RunEnd& run) {
  EjudgeReading reading;
  // Stays for a signal and for any status the switch does not name.
  std::string name = "CF";
  if (run.signal == 0) {
    switch (run.exitStatus) {
      case 0: name = "OK"; break;
      case 1: case 5: name = "WA"; break;
      case 2: case 4: name = "PE"; break;
      default: break;
    }
  }
  // The status tells apart ends that share a verdict: 1 gives "WA (exit 1)", 5 gives "WA (exit
  // 5)".
  reading.verdict = name + " (" + endOf(run) + ")";
  reading.log = run.standardError;
  reading.standardOutput = run.standardOutput;
  return reading;
}

EjudgeReading ejudgeExpected(int status, const std::string& line) {
  // Builds the run and reads it with readAsEjudge, so the status mapping is kept in one place. The
  // signal keeps its default 0, which makes `status` count as an exit.
  RunEnd run;
  run.exitStatus = status;
  run.standardError = line;
  return readAsEjudge(run);
}

void PrintTo(const EjudgeReading& reading, std::ostream* out) {
  *out << "{" << reading.verdict << ", log " << shown(reading.log) << ", standard output "
       << shown(reading.standardOutput) << "}";
}

}  // namespace intcheck::testing
