// The system's file-open dialog behind the seam, opened for real: where it starts, and that a
// field's text which is no file name does not keep it from opening.
#include <gtest/gtest.h>

#include <string>

#include "app/win32_system_win32.h"
#include "tests/ui/ui_test_support_win32.h"

namespace nimbra::test {
namespace {

// What the dialog showed when it came up; filled by the timer that then cancels it.
struct ShownDialog {
  bool opened = false;
  std::wstring folder;
  std::wstring fileName;
};
ShownDialog shown;

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  if (std::wstring(className) != L"#32770" || !::IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void CALLBACK ReadAndCancel(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr) return;  // not up yet
  ::KillTimer(nullptr, timer);
  shown.opened = true;
  wchar_t text[MAX_PATH] = {};
  ::SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(text));
  shown.folder = text;
  text[0] = L'\0';
  ::SendMessageW(dialog, CDM_GETSPEC, MAX_PATH, reinterpret_cast<LPARAM>(text));
  shown.fileName = text;
  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Opens the dialog with `initial` and cancels it as soon as it shows.
bool OpenAndCancel(System& system, std::string* path) {
  shown = ShownDialog{};
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ReadAndCancel);
  const bool chosen = system.ChooseFile(0, OFN_FILEMUSTEXIST, "Choose", "All files (*)|*", path);
  ::KillTimer(nullptr, timer);  // when the dialog never came up
  return chosen;
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(::towlower(c));
  return text;
}

TEST(FileChooser, OpensWhereTheFieldsTextPoints) {
  const std::unique_ptr<System> system = MakeWin32System();
  const std::string folder =
      system->TempFolder() + "nimbra chooser " + std::to_string(::GetCurrentProcessId());
  ASSERT_TRUE(::CreateDirectoryW(win32::Wide(folder).c_str(), nullptr));
  const std::string file = folder + "\\pick me.txt";
  {
    win32::ScopedHandle created(::CreateFileW(win32::Wide(file).c_str(), GENERIC_WRITE, 0, nullptr,
                                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(created);
  }

  std::string path = file;
  EXPECT_FALSE(OpenAndCancel(*system, &path));
  EXPECT_TRUE(shown.opened);
  EXPECT_EQ(Lower(win32::Wide(folder)), Lower(shown.folder));
  EXPECT_EQ(L"pick me.txt", shown.fileName);
  EXPECT_EQ(file, path);  // a cancel changes nothing

  // A command line with quotes and arguments, as the autorun field holds, is no file name.
  path = "\"" + file + "\" /min";
  EXPECT_FALSE(OpenAndCancel(*system, &path));
  EXPECT_TRUE(shown.opened);

  ::DeleteFileW(win32::Wide(file).c_str());
  ::RemoveDirectoryW(win32::Wide(folder).c_str());
}

}  // namespace
}  // namespace nimbra::test
