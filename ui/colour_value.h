// Colour values of the controls' properties: 24-bit colours, or a system colour named by its index
// in the low byte when the top bit is set.
#pragma once

#include <cstdint>
#include <optional>

namespace nimbra::ui {

constexpr uint32_t kSystemColourFlag = 0x80000000u;

// The system colours the controls use by default (the platform's indexes).
enum SystemColourIndex : int {
  kWindowText = 8,
  kButtonFace = 15,
  kButtonShadow = 16,
  kButtonText = 18,
  kHighlight3D = 20,
  kDarkShadow3D = 21,
};
// The largest system colour index the platform knows.
constexpr int kLastSystemColourIndex = 30;

// The error raised for a property value that cannot be used (also for untranslatable colours).
constexpr int kInvalidPropertyValue = 380;

constexpr uint32_t SystemColour(int index) {
  return kSystemColourFlag | static_cast<uint32_t>(index);
}
constexpr bool IsSystemColour(uint32_t value) { return (value & kSystemColourFlag) != 0; }

// The concrete colour of `value`: a 24-bit colour as it is, a system colour through
// `systemColour`. Empty for a value that names nothing (an unknown system index, or bits set
// above the 24 colour bits of a plain colour).
std::optional<uint32_t> TranslateColour(uint32_t value, uint32_t (*systemColour)(int index));

}  // namespace nimbra::ui
