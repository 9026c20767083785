// A wash-item page's array of check boxes standing for an array of settings flags: box i of the
// array shows and sets flag i.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "ui/window_builder_win32.h"

namespace nimbra {

// Checks each box as its flag says.
template <size_t N>
void ShowOptionBoxes(const ui::BuiltWindow& built, std::string_view name,
                     const std::array<bool, N>& flags) {
  for (size_t i = 0; i < N; ++i) {
    ::SendMessageW(built.Handle(name, static_cast<int>(i)), BM_SETCHECK,
                   flags[i] ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

// Stores the state of a clicked box in its flag; false when `control` is none of the boxes.
template <size_t N>
bool StoreOptionBox(const ui::BuiltWindow& built, std::string_view name, HWND control,
                    std::array<bool, N>& flags) {
  for (size_t i = 0; i < N; ++i) {
    if (built.Handle(name, static_cast<int>(i)) != control) continue;
    flags[i] = ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return true;
  }
  return false;
}

}  // namespace nimbra
