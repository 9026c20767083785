// Reading a masked password field.
#include "lock/password_field_win32.h"

namespace nimbra {

// Sizes the buffer one character past the reported length for the terminator, then converts only
// what was actually copied; the returned text is the caller's to wipe.
std::string PasswordFieldText(HWND field) {
  if (field == nullptr) return {};
  std::wstring wide(static_cast<size_t>(::GetWindowTextLengthW(field)) + 1, L'\0');
  const int length = ::GetWindowTextW(field, &wide[0], static_cast<int>(wide.size()));
  std::string text = win32::Narrow(std::wstring_view(wide.data(), length > 0 ? length : 0));
  ::SecureZeroMemory(&wide[0], wide.size() * sizeof(wchar_t));
  return text;
}

}  // namespace nimbra
