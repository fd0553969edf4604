// SPDX-License-Identifier: MIT
// Windows files: test files opened read-only by their whole wide name,
// sharing read, write and delete with others, read with ReadFile; the result
// file created anew write-only, a hidden or system one replaced too. Names
// longer than the classic limit go through their \\?\ form.

#include "platform/files.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/handle_io.h"
#include "platform/windows/system_answers.h"
#include "platform/windows/system_name.h"

namespace intcheck::platform {
namespace {

// The wide form of the name being opened: one at a time, statically placed.
windows::SystemName systemName;

HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file.value); }
HANDLE handleOf(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

// Takes an open handle as the file and measures it: a file on a disk by its
// length, a pipe or a device as an empty file whose data comes as it is read.
Opening adopt(HANDLE handle, FileHandle& file, std::int64_t& size) {
  if (::GetFileType(handle) == FILE_TYPE_DISK) {
    LARGE_INTEGER length;
    size = ::GetFileSizeEx(handle, &length) ? static_cast<std::int64_t>(length.QuadPart) : -1;
  } else {
    size = 0;
  }
  file.value = reinterpret_cast<std::intptr_t>(handle);
  return Opening::Opened;
}

// Creates the file `wide` names anew, write-only, with `attributes`, or
// replaces the bytes of the one there; INVALID_HANDLE_VALUE when it cannot.
HANDLE createAnew(const wchar_t* wide, DWORD attributes) {
  return ::CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, CREATE_ALWAYS, attributes, nullptr);
}

}  // namespace

Opening openForReading(const char* name, FileHandle& file, std::int64_t& size) {
  // A judge may still hold the contestant's output open, for writing even.
  // A directory cannot be opened this way (that needs backup semantics): the
  // system refuses it as a denied access.
  const HANDLE handle = ::CreateFileW(
      systemName.make(name), GENERIC_READ,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return windows::openingAfter(::GetLastError());
  return adopt(handle, file, size);
}

Opening openStandardInput(FileHandle& file, std::int64_t& size) {
  const HANDLE own = ::GetStdHandle(STD_INPUT_HANDLE);
  if (own == nullptr || own == INVALID_HANDLE_VALUE) return Opening::Refused;
  HANDLE copy = nullptr;
  const HANDLE process = ::GetCurrentProcess();
  if (!::DuplicateHandle(process, own, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return windows::openingAfter(::GetLastError());
  return adopt(copy, file, size);
}

std::ptrdiff_t readFile(FileHandle file, unsigned char* buffer, std::size_t capacity) {
  const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
  DWORD got = 0;
  const bool succeeded = ::ReadFile(handleOf(file), buffer, asked, &got, nullptr) != 0;
  return windows::readOutcome(succeeded, got, succeeded ? 0 : ::GetLastError());
}

void closeFile(FileHandle file) { ::CloseHandle(handleOf(file)); }

// Links are followed either way: creating a symbolic link needs a privilege
// that judges' accounts do not have, and CreateFileW never waits on a pipe.
void WrittenFile::create(const char* name, Links links) {
  name_ = name;
  links_ = links;
  const wchar_t* const wide = systemName.make(name);
  HANDLE handle = createAnew(wide, FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) {
    // The system replaces a hidden or system file only when asked to keep
    // those attributes; a read-only one stays refused.
    const DWORD error = ::GetLastError();
    const DWORD attributes = windows::replacingAttributes(error, ::GetFileAttributesW(wide));
    if (attributes != 0) handle = createAnew(wide, attributes);
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);  // INVALID_HANDLE_VALUE is -1
  if (handle == INVALID_HANDLE_VALUE) failed_ = true;
}

void WrittenFile::append(const char* name, Links links) {
  name_ = name;
  links_ = links;
  const HANDLE handle = ::CreateFileW(
      systemName.make(name), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  handle_ = reinterpret_cast<std::intptr_t>(handle);  // INVALID_HANDLE_VALUE is -1
  if (handle == INVALID_HANDLE_VALUE) {
    failed_ = true;
    return;
  }
  // Written from its end on; a pipe or a device has none.
  LARGE_INTEGER end{};
  if (::GetFileType(handle) == FILE_TYPE_DISK &&
      ::SetFilePointerEx(handle, LARGE_INTEGER{}, &end, FILE_END))
    keptLength_ = end.QuadPart;
}

void WrittenFile::write(const char* bytes, std::size_t count) {
  if (handle_ == -1 || failed_) return;
  if (windows::writeWhole(handleOf(handle_), bytes, count)) return;
  failed_ = true;
  // What did go in is a report cut short (a quota, a full disk): emptied, it
  // cannot pass for a verdict. Not every file can be truncated.
  LARGE_INTEGER kept{};
  kept.QuadPart = keptLength_;
  if (::SetFilePointerEx(handleOf(handle_), kept, nullptr, FILE_BEGIN))
    ::SetEndOfFile(handleOf(handle_));
}

void WrittenFile::close() {
  if (handle_ == -1) return;
  const bool closed = ::CloseHandle(handleOf(handle_)) != 0;
  handle_ = -1;
  if (closed) return;
  failed_ = true;
  // The report may stand in the file all the same: opened again truncated,
  // it is emptied, so that it cannot pass for a verdict; an appended file is
  // cut back to what it held.
  const HANDLE again = ::CreateFileW(systemName.make(name_), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, keptLength_ > 0 ? OPEN_EXISTING : TRUNCATE_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (again == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER kept{};
  kept.QuadPart = keptLength_;
  if (keptLength_ > 0 && ::SetFilePointerEx(again, kept, nullptr, FILE_BEGIN))
    ::SetEndOfFile(again);
  ::CloseHandle(again);
}

}  // namespace intcheck::platform
