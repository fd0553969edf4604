// SPDX-License-Identifier: MIT
#include "verify/report.h"

#include <cstdio>
#include <initializer_list>

#include "platform/code_page.h"
#include "verify/utf8.h"

namespace intcheck::verify {
namespace {

// Turns probe results into text: probeLine makes a terminal line, summaryLine the closing counts
// and jsonDocument the whole run. A checker's report can hold arbitrary bytes, so it passes
// through shownReport or jsonString, which both step through it with nextCharacter and write
// replacements through appendPoint. jsonDocument calls tally itself, so its counts come from the
// same results it lists. No state is kept between calls.
void appendPoint(std::string& out, char32_t point) {
  char bytes[4];
  out.append(bytes, platform::encodeUtf8(point, bytes));
}

constexpr char32_t replacement = 0xFFFD;

// Pads `text` with spaces to `width` bytes (the columns hold ASCII only).
std::string padded(std::string_view text, std::size_t width) {
  // Text already at or over the width is kept whole, so a long name pushes the later columns right
  // instead of being cut.
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

}  // namespace

std::string jsonString(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t at = 0; at < bytes.size();) {
    // nextCharacter moves `at` past what it read, so the start is kept for copying the original
    // bytes in the default case.
    const std::size_t from = at;
    const char32_t point = nextCharacter(bytes, at);
    if (point == invalidCharacter) {
      appendPoint(out, replacement);
      continue;
    }
    switch (point) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (point < 0x20 || point == 0x7F) {
          char escape[16];
          static_cast<void>(
              std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(point)));
          out += escape;
        } else {
          out.append(bytes.substr(from, at - from));
        }
    }
  }
  return out + "\"";
}

std::string shownReport(std::string_view bytes, std::size_t width) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!bytes.empty() && blank(bytes.front())) bytes.remove_prefix(1);
  while (!bytes.empty() && blank(bytes.back())) bytes.remove_suffix(1);
  // Each shown character as its UTF-8 bytes.
  std::vector<std::string> shown;
  const auto add = [&](char32_t point) {
    std::string character;
    appendPoint(character, point);
    shown.push_back(std::move(character));
  };
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t from = at;
    const char32_t point = nextCharacter(bytes, at);
    if (point == '\r' && at < bytes.size() && bytes[at] == '\n') continue;  // CR LF: one end
    if (point == '\n' || point == '\r') {
      // One line end counts as three characters against the width.
      for (const char32_t part : {U' ', U'⏎', U' '}) add(part);
    } else if (point == '\t') {
      add(' ');
    } else if (point < 0x20) {
      // The Unicode control pictures follow the order of the codes: ESC, 0x1B, becomes U+241B. DEL
      // breaks the pattern and has its own case.
      add(0x2400 + point);
    } else if (point == 0x7F) {
      add(U'␡');
    } else if (point == invalidCharacter || (point >= 0x80 && point <= 0x9F)) {
      // The controls 0x80 to 0x9F can be valid UTF-8, yet a terminal may act on them.
      add(replacement);
    } else {
      shown.emplace_back(bytes.substr(from, at - from));
    }
  }
  // Has to come before width - 1 below, which would wrap round for an unsigned zero.
  if (width == 0) return "";
  std::string out;
  // With width 10, twelve characters keep nine plus the ellipsis, while exactly ten are shown
  // whole.
  const std::size_t kept = shown.size() > width ? width - 1 : shown.size();
  for (std::size_t i = 0; i < kept; ++i) out += shown[i];
  if (kept < shown.size()) out += "…";
  return out;
}

std::string probeLine(const ProbeResult& result, std::size_t width) {
  std::string line = padded(result.name, 24) + " " +
                     padded(expectedName(result.expected), 8) + " ";
  std::string report = result.report;
  if (result.verdict) {
    char figures[64];
    static_cast<void>(std::snprintf(figures, sizeof figures, "%6.3fs %6.1f MiB", result.seconds,
                                    static_cast<double>(result.peakKib) / 1024));
    line += padded(verdictName(*result.verdict), 18) + " " +
            padded(outcomeName(result.outcome), 4) + " " + figures + "  ";
    // The note goes in front, so shortening cuts the report's end first.
    if (!result.note.empty()) report = "[" + result.note + "] " + report;
  } else {
    // Eighteen spaces stand in for the figures at their usual width (7 + 1 + 10), so the reports
    // stay aligned.
    line += padded("skipped", 18) + " " + padded(outcomeName(result.outcome), 4) + " " +
            std::string(18, ' ') + "  ";
  }
  // Compared as a sum so that a line longer than the width cannot wrap the subtraction. With the
  // columns at their usual 78 bytes, width 120 leaves 42 and width 90 gets the minimum of 20.
  const std::size_t left = width > line.size() + 20 ? width - line.size() : 20;
  return line + shownReport(report, left);
}

Tally tally(const std::vector<ProbeResult>& results) {
  Tally counts;
  for (const ProbeResult& result : results) {
    if (result.outcome == Outcome::Fail) ++counts.fail;
    if (result.outcome == Outcome::Warn) ++counts.warn;
  }
  return counts;
}

std::string summaryLine(const Tally& counts) {
  return std::to_string(counts.fail) + " FAIL, " + std::to_string(counts.warn) + " WARN";
}

std::string jsonDocument(std::string_view checker, Protocol protocol,
                         const std::vector<ProbeResult>& results,
                         std::optional<std::uint64_t> seed) {
  std::string out = "{\n  \"checker\": " + jsonString(checker) +
                    ",\n  \"protocol\": " + jsonString(protocolName(protocol));
  if (seed) out += ",\n  \"seed\": " + std::to_string(*seed);
  out += ",\n  \"probes\": [";
  for (std::size_t i = 0; i < results.size(); ++i) {
    const ProbeResult& result = results[i];
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"name\": " + jsonString(result.name) +
           ", \"expected\": " + jsonString(expectedName(result.expected)) + ", \"verdict\": ";
    if (result.verdict) {
      char figures[96];
      static_cast<void>(std::snprintf(figures, sizeof figures,
                                      ", \"seconds\": %.3f, \"peak_kib\": %lld", result.seconds,
                                      static_cast<long long>(result.peakKib)));
      out += jsonString(verdictName(*result.verdict)) +
             ", \"outcome\": " + jsonString(outcomeName(result.outcome)) + figures;
    } else {
      out += "null, \"outcome\": " + jsonString(outcomeName(result.outcome)) +
             ", \"seconds\": null, \"peak_kib\": null";
    }
    out += ", \"report\": " + jsonString(result.report) + "}";
  }
  const Tally counts = tally(results);
  // With no probes the bracket closes on the same line, giving [].
  out += results.empty() ? "]" : "\n  ]";
  out += ",\n  \"fail\": " + std::to_string(counts.fail) +
         ",\n  \"warn\": " + std::to_string(counts.warn) + "\n}\n";
  return out;
}

}  // namespace intcheck::verify
