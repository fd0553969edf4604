// SPDX-License-Identifier: MIT
// Long names under Wine, from the Linux side (run by tests/wine-e2e): the
// Kattis program, given a feedback folder of 4096 characters, writes its
// judgemessage.txt there, and reads its input and answer files from a
// folder far past the classic limit of 260 characters. Wine turns each
// Windows name into a Linux one below its prefix's dosdevices folder, and
// Linux takes no name of 4096 bytes or more; so the deepest folder is as deep
// as that allows, and the names of 4096 characters reach it through "." and
// "x/.." steps, which the program resolves before it takes the \\?\ form.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "framework/judges/judge_interface.h"
#include "tests/support/checker_texts.h"
#include "tests/support/judge_reading.h"
#include "tests/support/program_run.h"
#include "tests/support/under_wine.h"

namespace intcheck::testing {
namespace {

using namespace checkerText;

// The length of the feedback folders' names, in characters.
constexpr std::size_t folderLength = 4096;

// The longest Linux name of a folder whose judgemessage.txt Wine can still
// open: its name is put below "<prefix>/dosdevices/z:", and the whole must
// stay below Linux's 4096 bytes. 0 when WINEPREFIX is unset.
std::size_t deepestFolder() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix == nullptr) return 0;
  const std::size_t taken = std::strlen(prefix) + std::strlen("/dosdevices/z:") +
                            std::strlen("/judgemessage.txt") + 1;
  return taken < 4000 ? 4095 - taken : 0;
}

// Makes folders below `base`, each named `part` repeated to about 120 bytes,
// down to `limit` bytes of name, and returns the deepest one's name.
std::string makeDeepFolder(std::string base, const std::string& part, std::size_t limit) {
  std::string step;
  while (step.size() + part.size() <= 120) step += part;
  while (base.size() + 1 + step.size() <= limit) base += "/" + step;
  std::filesystem::create_directories(base);
  return base;
}

// The number of characters of a UTF-8 text.
std::size_t charactersOf(const std::string& text) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters;
}

// `folder`'s name spelled in exactly `length` characters (UTF-8 letters
// counted once), by "/x/.." steps after its first part (`x` being `letter`)
// and "/." steps: the same folder once resolved. `folder` is at most
// length - 8 characters long.
std::string spelledAs(const std::string& folder, std::size_t base, const std::string& letter,
                      std::size_t length) {
  const std::size_t room = length - charactersOf(folder);
  std::size_t dots = 0;
  while ((room - 2 * dots) % 5 != 0) ++dots;  // one of 0 to 4 fits any room from 8 on
  std::string steps;
  for (std::size_t i = 0; i < (room - 2 * dots) / 5; ++i) steps += "/" + letter + "/..";
  for (std::size_t i = 0; i < dots; ++i) steps += "/.";
  return folder.substr(0, base) + steps + folder.substr(base);
}

RunEnd endOf(const RunResult& result) {
  return {result.exitStatus, result.signal, result.standardOutput, result.standardError};
}

// Each feedback folder with its input and answer files inside it, so that
// those are opened past the classic limit too: a deep folder as it is, and
// 4096-character names of a deep ASCII folder and of a deep Cyrillic one
// (the latter more than 4096 bytes long), for a run accepted and a run
// rejected each.
TEST(WineLongPaths, KattisFeedbackFolderOf4096Characters) {
  if (!underWine()) GTEST_SKIP() << "only against the Windows programs under Wine (tests/wine-e2e)";
  const std::size_t deepest = deepestFolder();
  ASSERT_GT(deepest, 1000u) << "WINEPREFIX is unset, or its name too long for deep folders";
  TempDir dir;
  const std::string ascii = makeDeepFolder(dir.file("a"), "d", deepest);
  const std::string cyrillic = makeDeepFolder(dir.file("c"), "ж", deepest);
  const std::size_t base = dir.path().size();
  const struct {
    const char* what;
    std::string folder;  // where the files are
    std::string given;   // the feedback folder as the judge names it
  } cases[] = {
      {"a deep folder as it is", ascii, ascii},
      {"a deep folder with a separator after it", ascii, ascii + "/"},
      {"4096 characters, ASCII", ascii, spelledAs(ascii, base, "x", folderLength)},
      {"4096 characters, Cyrillic", cyrillic, spelledAs(cyrillic, base, "ж", folderLength)},
  };
  const struct {
    std::string output;
    int status;
    std::string line;
  } outcomes[] = {
      {"5\n", judge::kattis::accepted, ok + "\n"},
      {"6\n", judge::kattis::rejected, wa + " " + tooMany + "\n"},
  };
  for (const auto& c : cases) {
    ASSERT_GT(charactersOf(c.folder), 1500u);
    if (c.given.size() > c.folder.size() + 1) {
      ASSERT_EQ(charactersOf(c.given), folderLength);
      ASSERT_EQ(std::filesystem::path(c.given).lexically_normal().string(), c.folder);
    }
    const std::string inside = c.folder.substr(base + 1) + "/";
    const std::string input = dir.write(inside + "input.txt", "");
    const std::string answer = dir.write(inside + "answer.txt", "5\n");
    for (const auto& outcome : outcomes) {
      SCOPED_TRACE(std::string(c.what) + ", output " + outcome.output);
      std::filesystem::remove(c.folder + "/judgemessage.txt");
      RunSetup setup;
      setup.arguments = {input, answer, c.given};
      setup.standardInput = outcome.output;
      const RunResult run = runProgram(builtProgram("intcheck-kattis"), setup);
      EXPECT_EQ(readAsKattis(endOf(run), c.folder, {"input.txt", "answer.txt"}),
                kattisRecorded(outcome.status, outcome.line));
    }
  }
}

}  // namespace
}  // namespace intcheck::testing
