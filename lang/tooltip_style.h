// The one tooltip style of the program and the tooltip window's style and tool flags.
#pragma once

#include <cstdint>

namespace nimbra {

// System colours are named by their index with the top bit set.
inline constexpr uint32_t kSystemColourInfoText = 0x80000017u;
inline constexpr uint32_t kSystemColourInfoBackground = 0x80000018u;

struct TooltipStyle {
  uint32_t background = kSystemColourInfoBackground;
  uint32_t foreground = kSystemColourInfoText;
  int maxWidthPixels = 500;
  int initialDelayMs = 1000;
  int displayTimeMs = 5000;
  bool centred = false;
};

// TTS_ALWAYSTIP | TTS_NOPREFIX, with TTS_BALLOON for balloons.
constexpr uint32_t TooltipWindowStyle(bool balloon) { return balloon ? 0x43u : 0x03u; }
// TTF_IDISHWND | TTF_SUBCLASS, with TTF_CENTERTIP when centred.
constexpr uint32_t TooltipToolFlags(bool centred) { return centred ? 0x13u : 0x11u; }

}  // namespace nimbra
