// Windows process: no error dialog waits for a person, Ctrl-C and Ctrl-Break
// end the run with status 255 at once, and the command line as UTF-8 texts.

#include "platform/process.h"

#include <windows.h>

#include <string>

#include "platform/windows/console_state.h"
#include "platform/windows/process_start.h"
#include "platform/windows/wide_text.h"

namespace intcheck::platform {
namespace {

int count = 0;
// The arguments, argument 0 first; never freed, as they live as long as the
// process (and no destructor runs at its end).
const char* const* list = nullptr;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI endOnInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  windows::restoreConsoleForEnd();
  ::ExitProcess(255);
}

void prepareSystem() {
  // A drive that is not ready, a crash or a file that cannot be found would
  // otherwise show a dialog, and a judge's run would wait for a person.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  ::SetConsoleCtrlHandler(endOnInterrupt, TRUE);
}

// A copy of `text` that lives as long as the process.
const char* kept(const std::string& text) {
  char* copy = new char[text.size() + 1];
  text.copy(copy, text.size());
  copy[text.size()] = '\0';
  return copy;
}

// The path of the program's own file as the system reports it; empty when
// it cannot be had.
std::wstring ownPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return L"";
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return L"";  // longer than any path can be
    path.resize(path.size() * 2);
  }
}

void keepArguments(int argumentTotal, const char* const* arguments) {
  count = argumentTotal > 1 ? argumentTotal - 1 : 0;
  list = arguments;
}

}  // namespace

namespace windows {

void prepareProcessWide(int argumentTotal, wchar_t** argumentList) {
  prepareSystem();
  const int total = argumentTotal > 1 ? argumentTotal : 1;
  const char** texts = new const char*[static_cast<std::size_t>(total) + 1];
  texts[0] = kept(utf8FromWide(ownPath()));
  for (int i = 1; i < total; ++i)
    texts[i] = kept(utf8FromWide(argumentList[i] != nullptr ? argumentList[i] : L""));
  texts[total] = nullptr;
  keepArguments(total, texts);
}

}  // namespace windows

// The narrow form, for a caller that has the arguments as UTF-8 texts
// already: they are taken as given, argument 0 included.
void prepareProcess(int argumentTotal, char** argumentList) {
  prepareSystem();
  keepArguments(argumentTotal, argumentList);
}

int argumentCount() { return count; }

const char* argument(int index) {
  if (list == nullptr || index < 0 || index > count || list[index] == nullptr) return "";
  return list[index];
}

}  // namespace intcheck::platform
