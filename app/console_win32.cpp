// The real console: UTF-16 on a console window, UTF-8 bytes when output is redirected.
#include "app/console_win32.h"

#include <cstdio>

#include "app/windows_support_win32.h"

namespace nimbra::win32 {
namespace {

// Writes lines and reads input for the command line, choosing the method by whether a standard
// handle is a real console. Output to a console is converted to UTF-16, and any other output gets
// the bytes unchanged through the C stream. ReadSecret insists on a console because it has to
// switch the echo off, while ReadLine takes bytes from standard input wherever they come from.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode fails for files and pipes, which is what tells redirection apart.
  return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != FALSE;
}

// `which` and `stream` must name the same output, since either one may be used.
void WriteLine(DWORD which, FILE* stream, const std::string& line) {
  HANDLE handle = ::GetStdHandle(which);
  if (IsConsole(handle)) {
    const std::wstring wide = Wide(line + "\r\n");
    DWORD written = 0;
    ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    // Flushing each line lets a reader of a pipe see it at once.
    std::fflush(stream);
  }
}

}  // namespace

void Win32Console::Print(const std::string& line) { WriteLine(STD_OUTPUT_HANDLE, stdout, line); }

void Win32Console::PrintError(const std::string& line) {
  WriteLine(STD_ERROR_HANDLE, stderr, line);
}

bool Win32Console::ReadSecret(const std::string& prompt, std::string* text) {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  // Gives up before prompting, so redirected input is never taken as a secret.
  if (!IsConsole(input)) return false;
  // The mode is kept so that the echo can be restored after the loop.
  DWORD mode = 0;
  ::GetConsoleMode(input, &mode);
  // The prompt uses the error handle, so it stays out of redirected standard output.
  HANDLE output = ::GetStdHandle(STD_ERROR_HANDLE);
  const std::wstring widePrompt = Wide(prompt);
  DWORD written = 0;
  ::WriteConsoleW(output, widePrompt.data(), static_cast<DWORD>(widePrompt.size()), &written,
                  nullptr);
  ::SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
  std::wstring typed;
  wchar_t buffer[256];
  DWORD got = 0;
  bool ok = true;
  // One read returns at most 256 units, so a longer line takes several: 300 characters plus CR LF
  // arrive as 256 and 46.
  while (true) {
    if (!::ReadConsoleW(input, buffer, 256, &got, nullptr) || got == 0) {
      ok = false;
      break;
    }
    typed.append(buffer, got);
    const size_t end = typed.find_first_of(L"\r\n");
    if (end != std::wstring::npos) {
      typed.erase(end);
      break;
    }
  }
  ::SetConsoleMode(input, mode);
  ::WriteConsoleW(output, L"\r\n", 2, &written, nullptr);
  *text = Narrow(typed);
  ::SecureZeroMemory(typed.data(), typed.size() * sizeof(wchar_t));
  ::SecureZeroMemory(buffer, sizeof buffer);
  return ok;
}

bool Win32Console::ReadLine(std::string* line) {
  line->clear();
  int c = 0;
  // Tells an empty line, which returns true, from the end of the input. A last line without a line
  // end is returned as well.
  bool any = false;
  while ((c = std::fgetc(stdin)) != EOF) {
    any = true;
    if (c == '\n') break;
    line->push_back(static_cast<char>(c));
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return any;
}

}  // namespace nimbra::win32
