// SPDX-License-Identifier: MIT
// TempDir of tests/support/program_run.h for the Windows test program: the
// unit suites that read real files need nothing else of the harness, which
// starts programs the POSIX way. Folders are named by the test program's
// process and their number within the running test, so that a death test's
// child finds its parent's.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace intcheck::testing {
namespace {

// The UTF-8 text of a path, as the platform layer takes names.
std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path pathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The process whose folders this one uses: the test program itself, or, in
// a death test's child, the program that started it. On Windows a death
// test's child runs the test's body again from its start, so it makes the
// same folders in the same order, and it must find the very folders (and
// names) its parent made: the parent's process id comes with the flag that
// starts the child ("file|line|index|parent id|handle|event").
unsigned long owningProcess() {
  const std::string flag = GTEST_FLAG_GET(internal_run_death_test);
  std::size_t at = 0;
  for (int field = 0; field < 3 && at != std::string::npos; ++field) {
    at = flag.find('|', at);
    if (at != std::string::npos) ++at;
  }
  if (flag.empty() || at == std::string::npos) return ::GetCurrentProcessId();
  return std::stoul(flag.substr(at, flag.find('|', at) - at));
}

// The number of the folder about to be made within the running test: 1, 2,
// and so on, counted afresh for each test.
unsigned folderNumberInTest() {
  static const ::testing::TestInfo* test = nullptr;
  static unsigned number = 0;
  const ::testing::TestInfo* current = ::testing::UnitTest::GetInstance()->current_test_info();
  if (current != test) {
    test = current;
    number = 0;
  }
  return ++number;
}

}  // namespace

TempDir::TempDir() {
  const unsigned number = folderNumberInTest();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("intcheck-test-" + std::to_string(owningProcess()) + "-" + std::to_string(number));
  path_ = utf8Of(folder);
  std::error_code error;
  std::filesystem::create_directory(folder, error);
  // The folder is new, or a death test's child takes its parent's, which
  // the parent removes.
  if (!std::filesystem::is_directory(folder, error))
    ADD_FAILURE() << "cannot make the folder " << path_;
}

TempDir::~TempDir() {
  // Through the \\?\ form, so that names past the classic limit go too.
  std::error_code ignored;
  std::filesystem::remove_all(pathOf("\\\\?\\" + path_), ignored);
}

std::string TempDir::file(const std::string& name) const { return path_ + "\\" + name; }

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  const std::string where = file(name);
  std::ofstream out(pathOf(where), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << where;
  return where;
}

}  // namespace intcheck::testing
