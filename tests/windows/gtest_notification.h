// SPDX-License-Identifier: MIT
// Put before every GoogleTest source of the Windows build (-include): the
// one synchronisation primitive GoogleTest builds on std::mutex and
// std::condition_variable, which the compiler's win32 thread model lacks,
// here on a Win32 event. GoogleTest's death tests and its other Windows
// parts use the Win32 API directly.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

// Lets threads wait until a controlling thread notifies them once.
class Notification {
 public:
  Notification() : event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Notification() { ::CloseHandle(event_); }
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  // Releases every waiter, now and later.
  void Notify() { ::SetEvent(event_); }
  // Returns once Notify has been called.
  void WaitForNotification() { ::WaitForSingleObject(event_, INFINITE); }

 private:
  HANDLE event_;
};

}  // namespace testing::internal
