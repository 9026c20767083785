// Colours as 24-bit 0xBBGGRR values: blending, channels and the program's palette.
#pragma once

#include <cstdint>

namespace nimbra {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

constexpr uint32_t MakeRgb(int red, int green, int blue) {
  return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
         (static_cast<uint32_t>(blue) << 16);
}

Rgb SplitRgb(uint32_t colour);
// Per channel (1 - t) * a + t * b in single precision, rounded to nearest, halves to even.
uint32_t Blend(uint32_t a, uint32_t b, float t);

// The system colour indexes the palette starts from.
constexpr int kColourButtonFace = 15;
constexpr int kColourButtonHighlight = 20;

struct Palette {
  uint32_t InfoColour = 0;
  uint32_t HeaderColour = 0;
  uint32_t HeaderShadeColour = 0;
  uint32_t PanelColour = 0;
  uint32_t NavLightColour = 0;
  uint32_t NavStrongColour = 0;
  uint32_t NavDarkColour = 0;
  uint32_t ActionLightColour = 0;
  uint32_t ActionStrongColour = 0;
  uint32_t ActionDarkColour = 0;
};

// The palette for the given button-face and button-highlight colours.
Palette MakePalette(uint32_t buttonFace, uint32_t buttonHighlight);

}  // namespace nimbra
