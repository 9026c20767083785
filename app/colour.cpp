// Colour blending and the program's palette.
#include "app/colour.h"

#include <cmath>

namespace nimbra {
namespace {

// Splits packed colours into channels, mixes them channel by channel and derives the whole palette
// from two system colours. MakePalette first picks the header colours by whether the button face
// is grey, then lightens the face into the panel colour. The navigation and action colours are
// mixed from that panel colour, so the assignments must keep their order.
constexpr uint32_t kWhite = MakeRgb(255, 255, 255);
constexpr uint32_t kBlack = MakeRgb(0, 0, 0);
constexpr uint32_t kPaleYellow = MakeRgb(255, 255, 225);

// With t = 0.5, 0 and 5 give 2.5 and so 2, while 0 and 255 give 127.5 and so 128. Keep t within 0
// to 1: MakeRgb does not mask, so a result above 255 would spill into the next channel.
int BlendChannel(int a, int b, float t) {
  const float value = (1.0f - t) * static_cast<float>(a) + t * static_cast<float>(b);
  return static_cast<int>(std::nearbyint(value));  // the default rounding: halves to even
}

}  // namespace

Rgb SplitRgb(uint32_t colour) {
  return Rgb{static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
             static_cast<int>((colour >> 16) & 0xFF)};
}

uint32_t Blend(uint32_t a, uint32_t b, float t) {
  const Rgb x = SplitRgb(a);
  const Rgb y = SplitRgb(b);
  return MakeRgb(BlendChannel(x.red, y.red, t), BlendChannel(x.green, y.green, t),
                 BlendChannel(x.blue, y.blue, t));
}

Palette MakePalette(uint32_t buttonFace, uint32_t buttonHighlight) {
  const Rgb face = SplitRgb(buttonFace);
  const bool grey = face.red == face.green && face.green == face.blue;
  Palette p;
  p.InfoColour = kPaleYellow;
  if (grey) {
    p.HeaderColour = kPaleYellow;
    p.HeaderShadeColour = MakeRgb(195, 185, 150);
  } else {
    p.HeaderColour = Blend(buttonHighlight, kWhite, 0.5f);
    // A white highlight stays white after the blend and gets the pale yellow instead. A channel of
    // 254 gives 254.5, rounded to 254, so a near-white highlight keeps its own tint.
    if (p.HeaderColour == kWhite) p.HeaderColour = kPaleYellow;
    p.HeaderShadeColour = Blend(p.HeaderColour, kBlack, 0.333f);
  }
  p.PanelColour = Blend(buttonFace, kWhite, 0.4921f);
  p.NavLightColour = Blend(p.PanelColour, MakeRgb(160, 220, 90), 0.2f);
  p.NavStrongColour = Blend(p.PanelColour, MakeRgb(160, 220, 90), 0.6f);
  p.NavDarkColour = Blend(p.NavStrongColour, MakeRgb(128, 128, 128), 0.333f);
  p.ActionLightColour = Blend(p.PanelColour, MakeRgb(240, 170, 170), 0.2f);
  p.ActionStrongColour = Blend(p.PanelColour, MakeRgb(240, 180, 180), 0.6f);
  p.ActionDarkColour = Blend(p.ActionStrongColour, MakeRgb(150, 128, 128), 0.333f);
  return p;
}

}  // namespace nimbra
