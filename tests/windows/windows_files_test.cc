// SPDX-License-Identifier: MIT
// The Windows file layer on real files: what opens and what is refused, the
// sizes it measures, names of every kind opened whole, a file that another
// program still holds open, a pipe read to its end, a message-mode pipe read
// whole, and the result file, hidden, system or read-only.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/streams/token_stream.h"
#include "platform/files.h"
#include "platform/standard_streams.h"
#include "platform/windows/wide_text.h"
#include "tests/support/program_run.h"
#include "tests/support/stream_setup.h"

namespace intcheck::platform {
namespace {

using testing::TempDir;

std::string utf8FromWide(const std::wstring& wide) {
  std::string out(3 * wide.size(), '\0');
  out.resize(windows::utf8FromWide(wide.data(), wide.size(), out.data()));
  return out;
}

std::wstring wideFromUtf8(const std::string& text) {
  std::wstring out(text.size(), L'\0');
  out.resize(windows::wideFromUtf8(text.data(), text.size(), out.data()));
  return out;
}

// True when the tests run under Wine, which names itself in ntdll.
bool underWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Everything left in the file, read in blocks of `block` bytes; `reads`
// counts the reads, the last one (0) included. -1 ends it as a failure.
std::string readAll(FileHandle file, std::size_t block, int* reads = nullptr) {
  std::string content;
  std::vector<unsigned char> buffer(block);
  for (;;) {
    const std::ptrdiff_t got = readFile(file, buffer.data(), buffer.size());
    if (reads != nullptr) ++*reads;
    if (got <= 0) {
      EXPECT_EQ(got, 0) << "a read failed";
      return content;
    }
    content.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(got));
  }
}

// Creates `name` (UTF-16, through the \\?\ form so that any length works)
// holding `bytes`.
void makeFile(const std::wstring& name, const std::string& bytes) {
  const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                          nullptr));
  ::CloseHandle(handle);
}

std::wstring extended(const std::string& utf8) { return L"\\\\?\\" + wideFromUtf8(utf8); }

TEST(WindowsFiles, OpensFilesAndRefusesTheRest) {
  TempDir dir;
  const std::string file = dir.write("f", "12 34\r\n");
  const std::string empty = dir.write("empty", "");
  ASSERT_TRUE(::CreateDirectoryW(wideFromUtf8(dir.file("folder")).c_str(), nullptr));
  const struct {
    std::string name;
    Opening opening;
    std::int64_t size;  // when opened
  } cases[] = {
      {file, Opening::Opened, 7},
      {empty, Opening::Opened, 0},
      {dir.file("missing"), Opening::Refused, 0},
      {dir.file("no-folder\\missing"), Opening::Refused, 0},
      {dir.file("folder"), Opening::Refused, 0},  // a directory is no file
      {dir.path(), Opening::Refused, 0},
      {"", Opening::Refused, 0},
      {"NUL", Opening::Opened, 0},  // a device reads as a stream
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileHandle handle;
    std::int64_t size = -2;
    ASSERT_EQ(openForReading(c.name.c_str(), handle, size), c.opening);
    if (c.opening != Opening::Opened) continue;
    EXPECT_EQ(size, c.size);
    closeFile(handle);
  }
}

// Names as the command line gives them, converted to UTF-8: spaces, quotes,
// Cyrillic and other letters, forward slashes, and more than the classic
// 260 characters; each opens the very file named and reads its bytes.
// (Double quotes, control codes and trailing blanks or dots cannot be part
// of a Windows name at all.)
TEST(WindowsFiles, NamesOpenWhole) {
  TempDir dir;
  const std::string deep = dir.file(std::string(100, 'd') + "\\" + std::string(100, 'e'));
  ASSERT_TRUE(::CreateDirectoryW(extended(dir.file(std::string(100, 'd'))).c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(extended(deep).c_str(), nullptr));
  const std::vector<std::string> names = {
      dir.file(" a name  with spaces"),
      dir.file("'quoted' and (bracketed)"),
      dir.file("ответ жюри.txt"),
      dir.file("中文"),
      deep + "\\" + std::string(80, 'f') + ".txt",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    makeFile(extended(name), name);
    FileHandle handle;
    std::int64_t size = -1;
    ASSERT_EQ(openForReading(name.c_str(), handle, size), Opening::Opened);
    EXPECT_EQ(size, static_cast<std::int64_t>(name.size()));
    EXPECT_EQ(readAll(handle, 4096), name);
    closeFile(handle);
  }
  // Forward slashes, as a judge on Windows may still write them.
  std::string slashed = names[2];
  for (char& c : slashed)
    if (c == '\\') c = '/';
  FileHandle handle;
  std::int64_t size = -1;
  ASSERT_EQ(openForReading(slashed.c_str(), handle, size), Opening::Opened);
  closeFile(handle);
}

// A name with a surrogate that has no partner: legal on Windows, and no
// valid UTF-8. Its WTF-8 form must still open the file.
TEST(WindowsFiles, SingleSurrogateNameOpens) {
  if (underWine())
    GTEST_SKIP() << "Wine keeps names as UTF-8 Unix names, which cannot hold a single surrogate";
  TempDir dir;
  const std::wstring wide = wideFromUtf8(dir.file("a")) + L"\xd800" + L"b";
  makeFile(wide, "x");
  const std::string name = utf8FromWide(wide);
  FileHandle handle;
  std::int64_t size = -1;
  ASSERT_EQ(openForReading(name.c_str(), handle, size), Opening::Opened);
  EXPECT_EQ(readAll(handle, 16), "x");
  closeFile(handle);
}

// A judge may still hold the contestant's output open, for writing too, or
// be about to delete it: the read-only open shares all three.
TEST(WindowsFiles, OpensWhatOthersHoldOpen) {
  TempDir dir;
  const std::string name = dir.write("held", "5");
  for (const DWORD share : {DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_DELETE}}) {
    SCOPED_TRACE(share);
    const HANDLE holder = ::CreateFileW(wideFromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                        nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    FileHandle handle;
    std::int64_t size = -1;
    EXPECT_EQ(openForReading(name.c_str(), handle, size), Opening::Opened);
    EXPECT_EQ(readAll(handle, 16), "5");
    closeFile(handle);
    ::CloseHandle(holder);
  }
}

// Reads ask for up to the count given, a large file comes in whole blocks,
// and the end is a read of no bytes, asked again and again.
TEST(WindowsFiles, ReadsInBlocksToTheEnd) {
  TempDir dir;
  const std::string content(200000, 'z');
  const std::string name = dir.write("big", content);
  FileHandle handle;
  std::int64_t size = -1;
  ASSERT_EQ(openForReading(name.c_str(), handle, size), Opening::Opened);
  EXPECT_EQ(size, 200000);
  int reads = 0;
  EXPECT_EQ(readAll(handle, 65536, &reads), content);
  EXPECT_EQ(reads, 5);  // three whole blocks, the rest, and the end
  unsigned char byte;
  EXPECT_EQ(readFile(handle, &byte, 1), 0);
  closeFile(handle);
}

// A pipe whose writer has gone ends the data: Windows reports it with
// ERROR_BROKEN_PIPE, Wine with a read of no bytes, and both are the end.
TEST(WindowsFiles, PipeEndsWhenItsWriterGoes) {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  ASSERT_TRUE(::CreatePipe(&reader, &writer, nullptr, 0));
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(writer, "12 34", 5, &written, nullptr));
  ::CloseHandle(writer);
  FileHandle handle;
  handle.value = reinterpret_cast<std::intptr_t>(reader);
  EXPECT_EQ(readAll(handle, 65536), "12 34");
  closeFile(handle);
}

// What the writer of a message-mode pipe sends, one message at a time,
// before it closes its end.
struct Messages {
  HANDLE writer;
  std::vector<std::string> messages;
};

// Runs on a thread of its own: sends each message of the Messages at
// `argument`, stopping at the first write that fails, then closes the writer.
DWORD WINAPI sendMessages(void* argument) {
  const auto* sent = static_cast<const Messages*>(argument);
  for (const std::string& message : sent->messages) {
    DWORD written = 0;
    if (!::WriteFile(sent->writer, message.data(), static_cast<DWORD>(message.size()), &written,
                     nullptr))
      break;
  }
  ::CloseHandle(sent->writer);
  return 0;
}

// The numbers from `first` to `last`, each followed by a blank.
std::string numbers(int first, int last) {
  std::string text;
  for (int number = first; number <= last; ++number) text += std::to_string(number) + " ";
  return text;
}

// Standard input as the reading end of a message-mode pipe, read in message
// mode: each read gets one message at most, and a message longer than the
// read comes in parts, each but the last with ERROR_MORE_DATA. The token
// stream reads every part of every message, its first read of 4 KiB and
// its 64 KiB blocks alike, so the numbers come in order and the end is
// found after the last of them.
TEST(WindowsFiles, MessagePipeAsStandardInputReadsWhole) {
  const struct {
    const char* what;
    std::vector<int> lasts;  // the last number of each message, from 1 on
  } cases[] = {
      {"one message longer than the first read and a block", {20000}},
      {"short and long messages by turns", {1, 15000, 15001, 30000}},
      {"a message that fits the first read, then a long one", {500, 20000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring name =
        L"\\\\.\\pipe\\intcheck-messages-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE reader = ::CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
        1, 0, 1 << 16, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
    Messages sent{::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                  {}};
    ASSERT_NE(sent.writer, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
    int first = 1;
    for (const int last : c.lasts) {
      sent.messages.push_back(numbers(first, last));
      first = last + 1;
    }
    const HANDLE sender = ::CreateThread(nullptr, 0, sendMessages, &sent, 0, nullptr);
    ASSERT_NE(sender, nullptr);

    const HANDLE own = ::GetStdHandle(STD_INPUT_HANDLE);
    ::SetStdHandle(STD_INPUT_HANDLE, reader);
    std::unique_ptr<TokenStream, testing::ClosingStream> stream(new TokenStream);
    stream->openStandardInput("stdin", StreamRole::Output);
    ::SetStdHandle(STD_INPUT_HANDLE, own);
    EXPECT_TRUE(stream->opened);
    int number = 1;
    for (; number <= c.lasts.back(); ++number) {
      const std::int32_t read = stream->readLongint();
      if (read != number) {
        ADD_FAILURE() << "read " << read << " for " << number;
        break;
      }
    }
    EXPECT_TRUE(stream->onlyBlanksLeft());
    stream.reset();
    ::WaitForSingleObject(sender, INFINITE);
    ::CloseHandle(sender);
    ::CloseHandle(reader);
  }
}

TEST(WindowsFiles, ResultFileIsCreatedAnew) {
  TempDir dir;
  const std::string name = dir.write("result.txt", std::string(3000, 'o'));
  WrittenFile file;
  file.create(name.c_str(), intcheck::platform::Links::Follow);
  file.write("new\r\n", 5);
  file.write("", 0);
  file.close();
  EXPECT_FALSE(file.failed());
  FileHandle handle;
  std::int64_t size = -1;
  ASSERT_EQ(openForReading(name.c_str(), handle, size), Opening::Opened);
  EXPECT_EQ(readAll(handle, 4096), "new\r\n");
  closeFile(handle);
}

// The bytes of the file `name` names, or "(none)" when it cannot be read.
std::string contentOf(const std::string& name) {
  FileHandle handle;
  std::int64_t size = -1;
  if (openForReading(name.c_str(), handle, size) != Opening::Opened) return "(none)";
  std::string content = readAll(handle, 4096);
  closeFile(handle);
  return content;
}

// An existing result file is replaced whatever its hidden and system
// attributes, as a plain one is. (Wine replaces such a file at the first
// try, where Windows refuses it; the second try is shown by
// WindowsResultFile.TriesAgainWithHiddenAndSystemAlone.)
TEST(WindowsFiles, ResultFileReplacesHiddenAndSystemFiles) {
  TempDir dir;
  const struct {
    const char* what;
    DWORD attributes;
  } cases[] = {
      {"plain", FILE_ATTRIBUTE_NORMAL},
      {"hidden", FILE_ATTRIBUTE_HIDDEN},
      {"system", FILE_ATTRIBUTE_SYSTEM},
      {"hidden and system", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = dir.write(std::string(c.what) + ".txt", std::string(3000, 'o'));
    const std::wstring wide = wideFromUtf8(name);
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), c.attributes));
    WrittenFile file;
    file.create(name.c_str(), intcheck::platform::Links::Follow);
    file.write("new\r\n", 5);
    file.close();
    EXPECT_FALSE(file.failed());
    EXPECT_EQ(contentOf(name), "new\r\n");
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// A read-only result file is refused, hidden or not, and keeps its bytes.
TEST(WindowsFiles, ReadOnlyResultFileIsRefused) {
  if (underWine())
    GTEST_SKIP() << "Wine keeps the read-only attribute as the file's mode, which root "
                    "writes all the same";
  TempDir dir;
  const struct {
    const char* what;
    DWORD attributes;
  } cases[] = {
      {"read-only", FILE_ATTRIBUTE_READONLY},
      {"read-only and hidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = dir.write(std::string(c.what) + ".txt", "old");
    const std::wstring wide = wideFromUtf8(name);
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), c.attributes));
    WrittenFile file;
    file.create(name.c_str(), intcheck::platform::Links::Follow);
    EXPECT_TRUE(file.failed());
    file.write("new", 3);
    file.close();
    EXPECT_TRUE(file.failed());
    EXPECT_EQ(contentOf(name), "old");
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// A result file that cannot be created fails once and for all: its writes
// and its close change nothing, and nothing appears.
TEST(WindowsFiles, ResultFileThatCannotBeCreated) {
  TempDir dir;
  const std::vector<std::string> names = {dir.path(), dir.file("missing\\result.txt"), ""};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    WrittenFile file;
    file.create(name.c_str(), intcheck::platform::Links::Follow);
    EXPECT_TRUE(file.failed());
    file.write("x", 1);
    file.close();
    EXPECT_TRUE(file.failed());
  }
  EXPECT_EQ(::GetFileAttributesW(wideFromUtf8(dir.file("missing")).c_str()),
            INVALID_FILE_ATTRIBUTES);
}

// The standard streams for a judge's report: all of the bytes, in one piece,
// to the handle standard output or error has now; false when there is none.
TEST(WindowsStandardStreams, WriteWholeOrFail) {
  for (const StandardStream stream : {StandardStream::Output, StandardStream::Error}) {
    const DWORD which = stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    SCOPED_TRACE(which);
    const HANDLE own = ::GetStdHandle(which);
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    ASSERT_TRUE(::CreatePipe(&reader, &writer, nullptr, 1 << 20));
    const std::string report(60000, 'r');  // within any pipe's buffer
    ::SetStdHandle(which, writer);
    const bool written = writeStandard(stream, report.data(), report.size());
    ::SetStdHandle(which, nullptr);
    const bool withoutHandle = writeStandard(stream, "x", 1);
    ::SetStdHandle(which, own);
    ::CloseHandle(writer);
    EXPECT_TRUE(written);
    EXPECT_FALSE(withoutHandle);
    FileHandle handle;
    handle.value = reinterpret_cast<std::intptr_t>(reader);
    EXPECT_EQ(readAll(handle, 65536), report);
    closeFile(handle);
  }
}

}  // namespace
}  // namespace intcheck::platform
