// SPDX-License-Identifier: MIT
#include "verify/probes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck::verify {
namespace {

TEST(Probes, EveryProbeInOrderWithItsFamily) {
  // Two files to accept and one to reject, so that the numbering shows: each list counts from 1 on
  // its own, and r.txt is reject:file:1.
  const std::vector<Probe> probes = probeList({"a.txt", "b.txt"}, {"r.txt"});
  // Hides the Expected of intcheck::verify inside this test, where the verdicts aren't needed.
  struct Expected {
    const char* name;
    Family family;
    Making making;
    // Empty for every probe not taken from a file.
    const char* file;
    // Set for the five patterns that fill a given size. The byte order mark is in the same family
    // but takes its length from the right output.
    bool big;
  };
  // The order is part of the check, so a new probe has to be entered at its own place. Two names
  // end in "whitespace" but differ in making: Whitespace is rejected, Blanks is the big one.
  const std::vector<Expected> list = {
      {"accept:right", Family::MustAccept, Making::Right, "", false},
      {"accept:file:1", Family::MustAccept, Making::File, "a.txt", false},
      {"accept:file:2", Family::MustAccept, Making::File, "b.txt", false},
      {"lenient:no-final-newline", Family::Lenient, Making::NoFinalNewline, "", false},
      {"lenient:extra-newline", Family::Lenient, Making::ExtraNewline, "", false},
      {"lenient:crlf", Family::Lenient, Making::Crlf, "", false},
      {"lenient:trailing-spaces", Family::Lenient, Making::TrailingSpaces, "", false},
      {"lenient:blank-line", Family::Lenient, Making::BlankLine, "", false},
      {"reject:empty", Family::MustReject, Making::Empty, "", false},
      {"reject:whitespace", Family::MustReject, Making::Whitespace, "", false},
      {"reject:random", Family::MustReject, Making::Random, "", false},
      {"reject:nul", Family::MustReject, Making::Nul, "", false},
      {"reject:nul-last", Family::MustReject, Making::NulLast, "", false},
      {"reject:file:1", Family::MustReject, Making::File, "r.txt", false},
      {"should:last-removed", Family::ShouldReject, Making::LastRemoved, "", false},
      {"should:extra-token", Family::ShouldReject, Making::ExtraToken, "", false},
      {"should:glued", Family::ShouldReject, Making::Glued, "", false},
      {"should:first-changed", Family::ShouldReject, Making::FirstChanged, "", false},
      {"should:doubled", Family::ShouldReject, Making::Doubled, "", false},
      {"should:overflow", Family::ShouldReject, Making::Overflow, "", false},
      {"survive:digits", Family::MustSurvive, Making::Digits, "", true},
      {"survive:whitespace", Family::MustSurvive, Making::Blanks, "", true},
      {"survive:tokens", Family::MustSurvive, Making::Tokens, "", true},
      {"survive:bytes", Family::MustSurvive, Making::Bytes, "", true},
      {"survive:line", Family::MustSurvive, Making::Line, "", true},
      {"survive:bom", Family::MustSurvive, Making::Bom, "", false},
      {"steady", Family::Steady, Making::Again, "", false},
  };
  // Must stop the test on a mismatch, as the loop indexes both lists by the same number.
  ASSERT_EQ(probes.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(probes[i].name, list[i].name) << i;
    EXPECT_EQ(probes[i].family, list[i].family) << list[i].name;
    EXPECT_EQ(probes[i].making, list[i].making) << list[i].name;
    EXPECT_EQ(probes[i].file, list[i].file) << list[i].name;
    EXPECT_EQ(probes[i].big, list[i].big) << list[i].name;
  }
}

// With both lists empty no numbered entry may be left over. The search for "file" also means that
// no other probe may have that word in its name.
TEST(Probes, NoFilesNoFileProbes) {
  for (const Probe& probe : probeList({}, {})) {
    EXPECT_NE(probe.making, Making::File) << probe.name;
    EXPECT_EQ(probe.name.find("file"), std::string::npos) << probe.name;
  }
}

// Lenient expects the same verdict as MustAccept, and ShouldReject the same as MustReject; the
// families stay apart only by name. MustSurvive and Steady take either verdict, so the verdict
// alone can't fail them.
TEST(Probes, WhatEachFamilyExpects) {
  EXPECT_EQ(expectedOf(Family::MustAccept), Expected::Accepted);
  EXPECT_EQ(expectedOf(Family::Lenient), Expected::Accepted);
  EXPECT_EQ(expectedOf(Family::MustReject), Expected::Rejected);
  EXPECT_EQ(expectedOf(Family::ShouldReject), Expected::Rejected);
  EXPECT_EQ(expectedOf(Family::MustSurvive), Expected::Either);
  EXPECT_EQ(expectedOf(Family::Steady), Expected::Either);
  EXPECT_EQ(expectedName(Expected::Accepted), "accepted");
  EXPECT_EQ(expectedName(Expected::Rejected), "rejected");
  EXPECT_EQ(expectedName(Expected::Either), "either");
}

TEST(ProbeLedger, AnEqualEarlierProbeIsFoundByLengthThenBytes) {
  // The probes' bytes by path, and the comparisons the ledger asks for.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"right", "5\n"}, {"crlf", "5\r\n"}, {"spaces", "5 \n"}, {"extra", "5\n\n"}};
  // The ledger is given a label, a path and a length, never the bytes. What it finds it reports by
  // label, and it hands the path to the comparison.
  ProbeLedger ledger;
  for (const auto& [path, bytes] : files) ledger.add("probe " + path, path, bytes.size());
  std::vector<std::string> asked;
  // Clears `asked` first, so after each call it holds only the paths compared in that call, in
  // order.
  const auto same = [&](const std::string& bytes) {
    asked.clear();
    return ledger.earlierSame(bytes.size(), [&](const std::string& path) {
      asked.push_back(path);
      for (const auto& [name, content] : files)
        if (name == path) return content == bytes;
      // Reached only for a path that was never added.
      return false;
    });
  };

  // Only "right" is two bytes long, so it is the only one read.
  EXPECT_EQ(same("5\n"), "probe right");
  EXPECT_EQ(asked, (std::vector<std::string>{"right"}));
  // Of the probes of three bytes the first equal one, the later ones never
  // read; nor is a probe of another length.
  EXPECT_EQ(same("5 \n"), "probe spaces");
  EXPECT_EQ(asked, (std::vector<std::string>{"crlf", "spaces"}));
  // No probe of three bytes is equal, so all three are read, in the order they were added.
  EXPECT_EQ(same("6 \n"), std::nullopt);
  EXPECT_EQ(asked, (std::vector<std::string>{"crlf", "spaces", "extra"}));
  // No probe has five bytes, so the answer comes without a single comparison.
  EXPECT_EQ(same("55555"), std::nullopt);
  EXPECT_TRUE(asked.empty());
  // The comparison would say yes to anything, so only the lack of entries can give nullopt here,
  // even for length 0.
  EXPECT_EQ(ProbeLedger().earlierSame(0, [](const std::string&) { return true; }),
            std::nullopt);
}

}  // namespace
}  // namespace intcheck::verify
