// SPDX-License-Identifier: MIT
#include "verify/report.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "verify/utf8.h"

namespace intcheck::verify {
namespace {

// Checks how probe results become text for people and for programs. One group feeds raw report
// bytes to jsonString and shownReport, which must give clean UTF-8 whatever the bytes are. The
// other builds ProbeResult values, mostly through probe(), and compares the table line, the tally
// with its summary and the JSON document letter by letter. Widths are counted in characters, so
// characters() walks the text with nextCharacter instead of taking its size in bytes.
TEST(Report, JsonStringEscapes) {
  struct Case {
    std::string bytes;
    std::string json;
  };
  // The row with a NUL byte passes its length, 4, because a string made from a bare literal would
  // end at that byte. DEL is escaped too, though JSON does not ask for it, while the slash and
  // non-ASCII letters pass through as they are.
  const std::vector<Case> cases = {
      {"", "\"\""},
      {"ok", "\"ok\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"1\n2\r\n\t\b\f", "\"1\\n2\\r\\n\\t\\b\\f\""},
      {std::string("\0\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\\u007f\""},
      {"\x1b[31m", "\"\\u001b[31m\""},
      {"Ответ ✓ 𝄞 /", "\"Ответ ✓ 𝄞 /\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(jsonString(c.bytes), c.json) << ::testing::PrintToString(c.bytes);
}

TEST(Report, JsonStringShowsEveryByteThatIsNoUtf8AsReplacement) {
  struct Case {
    std::string bytes;
    std::string json;
  };
  // One mark stands for each bad byte, not for each bad sequence: ED A0 80 gives three. After a
  // lead byte without its continuation, reading resumes at the next byte, so C3 followed by "("
  // gives one mark and keeps the "(".
  const std::vector<Case> cases = {
      {"\xFF", "\"�\""},
      {"ok\xFE!", "\"ok�!\""},
      {"\xC3(", "\"�(\""},
      {"\xC0\xAF", "\"��\""},
      {"\xED\xA0\x80", "\"���\""},
      {"\xD0", "\"�\""},
      {"\xD0\xB4\xD0", "\"д�\""},
      {"\xC2\x85", "\"\xC2\x85\""},  // U+0085 is a character, if a control one
  };
  for (const Case& c : cases)
    EXPECT_EQ(jsonString(c.bytes), c.json) << ::testing::PrintToString(c.bytes);

  // Whatever the bytes, the string is UTF-8 without a raw control byte.
  std::string every;
  // Repeating the 256 values also puts FF before 00, a pair that a single round would not contain.
  for (int round = 0; round < 3; ++round)
    for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  const std::string json = jsonString(every);
  EXPECT_TRUE(isUtf8(json));
  // The cast matters where char is signed: the bytes of a multi-byte character would be negative
  // there and fail the comparison.
  for (const char c : json) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
}

TEST(Report, ShownReportActsOnNothing) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  // Blanks and line ends are trimmed at both ends, and CR LF inside the text counts as one line
  // end. U+009B is valid UTF-8 but a control character, so it becomes the replacement mark. Its
  // literal is split because the hex escape would otherwise swallow the digits "31".
  const std::vector<Case> cases = {
      {"ok", "ok"},
      {"  \r\nWA Wrong answer \r\n", "WA Wrong answer"},
      {"one\ntwo\r\nthree\rfour", "one ⏎ two ⏎ three ⏎ four"},
      {"a\tb", "a b"},
      {"\x1b[2J", "␛[2J"},
      {std::string("x\0y", 3), "x␀y"},
      {"\x07\x08", "␇␈"},
      {"del\x7f", "del␡"},
      {"c1 \xC2\x9B" "31m", "c1 �31m"},
      {"bad \xFF\xC3(", "bad ��("},
      {"Ответ ✓", "Ответ ✓"},
  };
  // Width 100 is more than any row needs, so nothing is cut here.
  for (const Case& c : cases)
    EXPECT_EQ(shownReport(c.bytes, 100), c.shown) << ::testing::PrintToString(c.bytes);
}

TEST(Report, ShownReportCutToItsWidthInCharacters) {
  EXPECT_EQ(shownReport("abcdef", 6), "abcdef");
  // The ellipsis takes one of the places: seven characters in a width of 6 leave five and the
  // mark.
  EXPECT_EQ(shownReport("abcdefg", 6), "abcde…");
  EXPECT_EQ(shownReport("abcdefg", 1), "…");
  // Width 0 has no room even for the ellipsis, so the result is empty.
  EXPECT_EQ(shownReport("abcdefg", 0), "");
  EXPECT_EQ(shownReport("", 0), "");
  // Characters, not bytes: Cyrillic letters take two bytes each.
  EXPECT_EQ(shownReport("Неверный ответ", 8), "Неверны…");
  EXPECT_EQ(shownReport("Неверный", 8), "Неверный");
  // A line end's mark counts as three characters.
  EXPECT_EQ(shownReport("a\nb", 4), "a ⏎…");
}

ProbeResult probe(const std::string& name, Verdict verdict, Outcome outcome,
                  const std::string& report) {
  ProbeResult result;
  result.name = name;
  result.expected = Expected::Rejected;
  result.verdict = verdict;
  result.outcome = outcome;
  // Time and memory are fixed so that the printed columns are known: 0.0123 is shown as 0.012, and
  // 2560 KiB as 2.5 MiB.
  result.seconds = 0.0123;
  result.peakKib = 2560;
  result.report = report;
  return result;
}

// The number of characters of a UTF-8 text.
std::size_t characters(const std::string& text) {
  std::size_t count = 0;
  // nextCharacter moves `at` forward by a character or by one bad byte, so the loop ends on any
  // input.
  for (std::size_t at = 0; at < text.size(); ++count) nextCharacter(text, at);
  return count;
}

TEST(Report, ProbeLines) {
  EXPECT_EQ(probeLine(probe("reject:empty", Verdict::PresentationError, Outcome::Pass,
                            "PE Presentation error\r\n"),
                      120),
            "reject:empty             rejected presentation error PASS  0.012s    2.5 MiB  "
            "PE Presentation error");

  // With no report, the note stands in its place, in brackets.
  ProbeResult noted = probe("reject:nul", Verdict::UndefinedStatus, Outcome::Fail, "");
  noted.note = "exit status 3";
  EXPECT_EQ(probeLine(noted, 120),
            "reject:nul               rejected undefined status   FAIL  0.012s    2.5 MiB  "
            "[exit status 3]");

  // The verdict, outcome, time and memory keep their defaults, which must read as a skipped probe
  // with blank columns.
  ProbeResult skipped;
  skipped.name = "lenient:blank-line";
  skipped.expected = Expected::Accepted;
  skipped.report = "same bytes as lenient:extra-newline";
  EXPECT_EQ(probeLine(skipped, 120),
            "lenient:blank-line       accepted skipped            SKIP                     "
            "same bytes as lenient:extra-newline");

  // The report takes what is left of the width, and never fewer than 20
  // characters.
  const ProbeResult wordy =
      probe("accept:right", Verdict::WrongAnswer, Outcome::Fail, std::string(300, 'w'));
  // The columns before the report take 78 characters, so 98 is the smallest width that leaves the
  // report its 20.
  for (const std::size_t width : {98, 99, 120, 200}) {
    const std::string line = probeLine(wordy, width);
    EXPECT_EQ(characters(line), width) << width;
    // The ellipsis is three bytes long in UTF-8, hence the last three bytes.
    EXPECT_EQ(line.substr(line.size() - 3), "…");
  }
  // Width 90 would leave only 12 characters for the report, so the line runs past the width to 98.
  for (const std::size_t width : {40, 90})
    EXPECT_EQ(characters(probeLine(wordy, width)), 78U + 20U) << width;
}

TEST(Report, SummaryLine) {
  std::vector<ProbeResult> results = {
      probe("a", Verdict::Accepted, Outcome::Pass, ""),
      probe("b", Verdict::Accepted, Outcome::Warn, ""),
      probe("c", Verdict::Crashed, Outcome::Fail, ""),
      probe("d", Verdict::Accepted, Outcome::Fail, ""),
      probe("e", Verdict::Accepted, Outcome::Skip, "")};
  // Counting goes by outcome, not by verdict: "d" was accepted and still counts as a FAIL, and the
  // passed and skipped probes add to neither number.
  const Tally counts = tally(results);
  EXPECT_EQ(counts.fail, 2);
  EXPECT_EQ(counts.warn, 1);
  EXPECT_EQ(summaryLine(counts), "2 FAIL, 1 WARN");
  EXPECT_EQ(summaryLine(tally({})), "0 FAIL, 0 WARN");
}

TEST(Report, JsonDocument) {
  ProbeResult skipped;
  skipped.name = "lenient:blank-line";
  skipped.expected = Expected::Accepted;
  skipped.report = "same bytes as lenient:extra-newline";
  const std::vector<ProbeResult> results = {
      probe("reject:random", Verdict::Rejected, Outcome::Pass, "WA \"\xFF\"\n"), skipped,
      probe("protocol:report-encoding", Verdict::Rejected, Outcome::Warn,
            "reject:random: the report is not UTF-8")};
  // Unlike the table line, the JSON keeps the report's final line feed, as an escape. A skipped
  // probe has null for its verdict, time and memory.
  EXPECT_EQ(jsonDocument("ch\"ecker", Protocol::Kattis, results),
            "{\n"
            "  \"checker\": \"ch\\\"ecker\",\n"
            "  \"protocol\": \"kattis\",\n"
            "  \"probes\": [\n"
            "    {\"name\": \"reject:random\", \"expected\": \"rejected\", \"verdict\": "
            "\"rejected\", \"outcome\": \"PASS\", \"seconds\": 0.012, \"peak_kib\": 2560, "
            "\"report\": \"WA \\\"�\\\"\\n\"},\n"
            "    {\"name\": \"lenient:blank-line\", \"expected\": \"accepted\", \"verdict\": "
            "null, \"outcome\": \"SKIP\", \"seconds\": null, \"peak_kib\": null, \"report\": "
            "\"same bytes as lenient:extra-newline\"},\n"
            "    {\"name\": \"protocol:report-encoding\", \"expected\": \"rejected\", "
            "\"verdict\": \"rejected\", \"outcome\": \"WARN\", \"seconds\": 0.012, "
            "\"peak_kib\": 2560, \"report\": \"reject:random: the report is not UTF-8\"}\n"
            "  ],\n"
            "  \"fail\": 0,\n"
            "  \"warn\": 1\n"
            "}\n");
  // Without a seed argument the member is left out altogether, and an empty list stays on one
  // line.
  EXPECT_EQ(jsonDocument("c", Protocol::Native, {}),
            "{\n  \"checker\": \"c\",\n  \"protocol\": \"native\",\n  \"probes\": [],\n"
            "  \"fail\": 0,\n  \"warn\": 0\n}\n");
  // A validator's run says its seed, after the protocol, whole at 64 bits.
  EXPECT_EQ(jsonDocument("v", Protocol::Ejudge, {}, 18446744073709551615U),
            "{\n  \"checker\": \"v\",\n  \"protocol\": \"ejudge\",\n"
            "  \"seed\": 18446744073709551615,\n  \"probes\": [],\n"
            "  \"fail\": 0,\n  \"warn\": 0\n}\n");
}

}  // namespace
}  // namespace intcheck::verify
