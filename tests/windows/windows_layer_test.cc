// SPDX-License-Identifier: MIT
// The Windows layer's own decisions, apart from the system: which failed
// opens are a lack of resources, which read results are the end of the
// data, when a denied result file is tried again, how names go between
// UTF-16 and UTF-8, and when a name needs its \\?\ form.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "framework/texts/file_name.h"
#include "platform/windows/system_answers.h"
#include "platform/windows/system_name.h"
#include "platform/windows/wide_text.h"

namespace intcheck::platform::windows {
namespace {

// The conversions on whole strings.
std::string utf8Of(const std::wstring& wide) {
  std::string out(3 * wide.size(), '\0');
  out.resize(utf8FromWide(wide.data(), wide.size(), out.data()));
  return out;
}

std::wstring wideOf(const std::string& text) {
  std::wstring out(text.size(), L'\0');
  out.resize(wideFromUtf8(text.data(), text.size(), out.data()));
  EXPECT_EQ(out.size(), wideLength(text.data(), text.size()));
  return out;
}

std::wstring extendedOf(const std::wstring& full) {
  std::wstring out(full.size() + 9, L'\0');
  out.resize(extendedForm(full.data(), full.size(), out.data()));
  return out;
}

// One object for every name of these tests: it holds two of the longest.
SystemName names;

std::wstring systemName(const std::string& name) { return names.make(name.c_str()); }

// A pipe whose writer has gone reports ERROR_BROKEN_PIPE on Windows (Wine
// returns a read of no bytes instead, so only this table shows that path);
// a read at the end of a file may report ERROR_HANDLE_EOF. Both are the end
// of the data. A pipe read in message mode fails with ERROR_MORE_DATA when
// the message is longer than the read, yet the bytes it gave are read. Every
// other failure is a read failure, and a success is its count whatever the
// last error still says.
TEST(WindowsReadEnd, DecidesEndFailureOrCount) {
  const struct {
    const char* what;
    bool succeeded;
    std::uint32_t got;
    std::uint32_t error;
    std::ptrdiff_t result;
  } cases[] = {
      {"bytes read", true, 5, 0, 5},
      {"a whole buffer", true, 65536, 0, 65536},
      {"no bytes: the end of a file", true, 0, 0, 0},
      {"success, an old error left", true, 7, ERROR_BROKEN_PIPE, 7},
      {"the writer of a pipe has gone", false, 0, ERROR_BROKEN_PIPE, 0},
      {"at the end of a file", false, 0, ERROR_HANDLE_EOF, 0},
      {"a message longer than the first read", false, 4096, ERROR_MORE_DATA, 4096},
      {"a message longer than a whole buffer", false, 65536, ERROR_MORE_DATA, 65536},
      {"more of a message, yet no bytes", false, 0, ERROR_MORE_DATA, -1},
      {"a device error", false, 0, ERROR_IO_DEVICE, -1},
      {"access denied", false, 0, ERROR_ACCESS_DENIED, -1},
      {"a handle that is no file", false, 0, ERROR_INVALID_HANDLE, -1},
      {"a lock held by another", false, 0, ERROR_LOCK_VIOLATION, -1},
      {"a vanished network", false, 0, ERROR_NETNAME_DELETED, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readOutcome(c.succeeded, c.got, c.error), c.result);
  }
}

// Only a lack of handles or memory is the run's failure; anything else says
// there is no file to read by that name.
TEST(WindowsOpening, LackOfResourcesAloneFails) {
  const struct {
    std::uint32_t error;
    Opening opening;
  } cases[] = {
      {ERROR_TOO_MANY_OPEN_FILES, Opening::Failed},
      {ERROR_NOT_ENOUGH_MEMORY, Opening::Failed},
      {ERROR_OUTOFMEMORY, Opening::Failed},
      {ERROR_FILE_NOT_FOUND, Opening::Refused},
      {ERROR_PATH_NOT_FOUND, Opening::Refused},
      {ERROR_ACCESS_DENIED, Opening::Refused},  // a directory among others
      {ERROR_INVALID_NAME, Opening::Refused},
      {ERROR_SHARING_VIOLATION, Opening::Refused},
      {ERROR_BAD_NETPATH, Opening::Refused},
      {ERROR_FILENAME_EXCED_RANGE, Opening::Refused},
      {ERROR_NOT_READY, Opening::Refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(openingAfter(c.error), c.opening);
  }
}

// CREATE_ALWAYS with FILE_ATTRIBUTE_NORMAL is denied on a hidden or system
// file, which the system replaces only when asked with those attributes
// (Wine replaces it all the same, so only this table shows the second try):
// the second try repeats them alone. A read-only file, a directory, a name
// with no file and every other error get no second try.
TEST(WindowsResultFile, TriesAgainWithHiddenAndSystemAlone) {
  const struct {
    const char* what;
    std::uint32_t error;
    std::uint32_t attributes;
    std::uint32_t again;
  } cases[] = {
      {"hidden", ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
       FILE_ATTRIBUTE_HIDDEN},
      {"system", ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_SYSTEM},
      {"hidden and system, not indexed", ERROR_ACCESS_DENIED,
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED,
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
      {"read-only", ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_READONLY, 0},
      {"read-only and hidden", ERROR_ACCESS_DENIED,
       FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, 0},
      {"a hidden directory", ERROR_ACCESS_DENIED,
       FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, 0},
      {"a plain file its access list denies", ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_ARCHIVE, 0},
      {"no file by that name", ERROR_ACCESS_DENIED, INVALID_FILE_ATTRIBUTES, 0},
      {"a hidden file held without sharing", ERROR_SHARING_VIOLATION, FILE_ATTRIBUTE_HIDDEN, 0},
      {"a missing folder", ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(replacingAttributes(c.error, c.attributes), c.again);
  }
}

// UTF-16 to UTF-8: letters of every length, pairs of surrogates as one
// four-byte character, and a surrogate without its partner as its own three
// bytes; each comes back as the same UTF-16.
TEST(WindowsText, WideTextsRoundTrip) {
  const struct {
    const char* what;
    std::wstring wide;
    std::string utf8;
  } cases[] = {
      {"empty", L"", ""},
      {"ASCII with blanks and quotes", L"a b \"c\"\t", "a b \"c\"\t"},
      {"Cyrillic", L"\u043e\u0442\u0432\u0435\u0442.txt", "ответ.txt"},
      {"a CJK letter", L"\u4e2d", "\xe4\xb8\xad"},
      {"a pair of surrogates", L"\xd83d\xde00", "\xf0\x9f\x98\x80"},
      {"a high surrogate alone at the end", L"a\xd800", "a\xed\xa0\x80"},
      {"a low surrogate alone", L"\xdc00z", "\xed\xb0\x80z"},
      {"two high surrogates", L"\xd800\xd801", "\xed\xa0\x80\xed\xa0\x81"},
      {"the last code point", L"\xdbff\xdfff", "\xf4\x8f\xbf\xbf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf8Of(c.wide), c.utf8);
    EXPECT_EQ(wideOf(c.utf8), c.wide);
  }
}

// A name in UTF-8 comes from the command line, where every text is valid;
// bytes that start no character are U+FFFD each, as the system takes them.
TEST(WindowsText, MalformedUtf8BecomesReplacement) {
  const struct {
    std::string utf8;
    std::wstring wide;
  } cases[] = {
      {"\xff", L"\xfffd"},
      {"a\x80z", L"a\xfffdz"},
      {"\xc0\x80", L"\xfffd\xfffd"},  // an overlong NUL
      {"\xd0", L"\xfffd"},            // cut short at the end
      {"\xd0z", L"\xfffdz"},          // cut short by a letter
      {"\xf4\x90\x80\x80", L"\xfffd\xfffd\xfffd\xfffd"},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.utf8));
    EXPECT_EQ(wideOf(c.utf8), c.wide);
  }
}

// How the framework quotes such names: valid UTF-8 in code page 866
// letters, anything else (a single surrogate) with its bytes as they are.
TEST(WindowsText, NamesAreQuotedAsTheFrameworkSpellsThem) {
  EXPECT_EQ(std::string(spelledName(utf8Of(L"\u043e\u0442\u0432\u0435\u0442 \u4e2d"))
                            .view()),
            "\xae\xe2\xa2\xa5\xe2 ?");
  EXPECT_EQ(std::string(spelledName(utf8Of(L"a\xd800")).view()), "a\xed\xa0\x80");
}

TEST(WindowsNames, ExtendedForm) {
  const struct {
    std::wstring full;
    std::wstring extended;
  } cases[] = {
      {L"C:\\judge\\out.txt", L"\\\\?\\C:\\judge\\out.txt"},
      {L"Z:\\tmp\\x", L"\\\\?\\Z:\\tmp\\x"},
      {L"\\\\server\\share\\out.txt", L"\\\\?\\UNC\\server\\share\\out.txt"},
      {L"\\\\?\\C:\\already", L"\\\\?\\C:\\already"},
      {L"\\\\.\\pipe\\judge", L"\\\\.\\pipe\\judge"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(utf8Of(c.full)));
    EXPECT_EQ(extendedOf(c.full), c.extended);
  }
}

// A name is handed over as given while its full path fits the classic limit,
// and in the extended form of its full path (forward slashes turned into
// backslashes, which that form needs) when it does not.
TEST(WindowsNames, LongNamesTakeTheExtendedForm) {
  EXPECT_EQ(systemName("C:/judge/out.txt"), L"C:/judge/out.txt");
  EXPECT_EQ(systemName("NUL"), L"NUL");
  EXPECT_EQ(systemName(""), L"");
  EXPECT_EQ(systemName("\\\\?\\C:\\x"), L"\\\\?\\C:\\x");

  const std::string folder(130, 'd');
  const std::string longName = "C:/" + folder + "/" + folder + "/out.txt";
  ASSERT_GT(longName.size(), classicPathLimit);
  const std::wstring wideFolder(130, L'd');
  EXPECT_EQ(systemName(longName),
            L"\\\\?\\C:\\" + wideFolder + L"\\" + wideFolder + L"\\out.txt");
  // "." and ".." steps are resolved before the extended form, which takes
  // them as names; so is a server's share, past the limit too.
  EXPECT_EQ(systemName("C:/x/./" + folder + "/../" + folder + "/" + folder + "/./out.txt"),
            L"\\\\?\\C:\\x\\" + wideFolder + L"\\" + wideFolder + L"\\out.txt");
  EXPECT_EQ(systemName("\\\\judge\\share\\" + folder + "\\" + folder + "\\out.txt"),
            L"\\\\?\\UNC\\judge\\share\\" + wideFolder + L"\\" + wideFolder +
                L"\\out.txt");
  // At the limit exactly: still the name itself.
  const std::string atLimit = "C:\\" + std::string(classicPathLimit - 3, 'x');
  EXPECT_EQ(systemName(atLimit), wideOf(atLimit));
  const std::string pastLimit = atLimit + "x";
  EXPECT_EQ(systemName(pastLimit), L"\\\\?\\" + wideOf(pastLimit));
  // Letters of two bytes count once: more bytes than the longest name has
  // units, and still a name the system takes.
  std::string cyrillic = "C:\\";
  for (int i = 0; i < 20000; ++i) cyrillic += "ж";
  ASSERT_GT(cyrillic.size(), longestName);
  EXPECT_EQ(systemName(cyrillic), L"\\\\?\\" + wideOf(cyrillic));
  // More units than any name can have: the empty name, which no file has.
  EXPECT_EQ(systemName(std::string(longestName + 1, 'x')), L"");
}

}  // namespace
}  // namespace intcheck::platform::windows
