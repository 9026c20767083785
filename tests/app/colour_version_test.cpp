// Colour blending, the palette, the Windows family and the caret position text.
#include <gtest/gtest.h>

#include "app/caret_position.h"
#include "app/colour.h"
#include "app/os_version.h"

namespace nimbra {
namespace {

// Pins down exact results of the colour arithmetic, the decoding of packed Windows versions and
// the caret's line and column text. The functions are called directly with fixed inputs, and the
// tests share no state. Blend's last argument is the weight of the second colour, and the palette
// tests use Blend itself to state some of their expected colours.
TEST(Colour, BlendRoundsHalvesToEven) {
  EXPECT_EQ(MakeRgb(128, 128, 128), Blend(MakeRgb(255, 255, 255), MakeRgb(0, 0, 0), 0.5f));
  EXPECT_EQ(MakeRgb(0, 0, 0), Blend(MakeRgb(0, 0, 0), MakeRgb(1, 1, 1), 0.5f));  // 0.5 -> 0
  EXPECT_EQ(MakeRgb(2, 2, 2), Blend(MakeRgb(1, 1, 1), MakeRgb(2, 2, 2), 0.5f));  // 1.5 -> 2
  EXPECT_EQ(MakeRgb(10, 20, 30), Blend(MakeRgb(10, 20, 30), MakeRgb(200, 0, 7), 0.0f));
  // Red sits in the lowest byte and blue in the third, the order of a Windows COLORREF.
  const Rgb parts = SplitRgb(0x00336699);
  EXPECT_EQ(0x99, parts.red);
  EXPECT_EQ(0x66, parts.green);
  EXPECT_EQ(0x33, parts.blue);
}

TEST(Colour, PaletteOnGreyAndColouredFaces) {
  const Palette tinted = MakePalette(MakeRgb(212, 208, 200), MakeRgb(255, 255, 255));
  // A white highlight blends to white, which falls back to pale yellow.
  EXPECT_EQ(MakeRgb(255, 255, 225), tinted.HeaderColour);
  const Palette classic = MakePalette(MakeRgb(192, 192, 192), MakeRgb(255, 255, 255));
  EXPECT_EQ(MakeRgb(255, 255, 225), classic.HeaderColour);
  // This shade belongs to the pale yellow fallback and is not a blend: one third towards black
  // would give 170, 170, 150.
  EXPECT_EQ(MakeRgb(195, 185, 150), classic.HeaderShadeColour);
  // 192 * 0.5079 + 255 * 0.4921 = 223.0023 in single precision.
  EXPECT_EQ(MakeRgb(223, 223, 223), classic.PanelColour);
  EXPECT_EQ(Blend(classic.PanelColour, MakeRgb(160, 220, 90), 0.6f), classic.NavStrongColour);
  const Palette blue = MakePalette(MakeRgb(200, 210, 230), MakeRgb(100, 150, 250));
  // The channels come to 177.5, 202.5 and 252.5, which round to 178, 202 and 252.
  EXPECT_EQ(Blend(MakeRgb(100, 150, 250), MakeRgb(255, 255, 255), 0.5f), blue.HeaderColour);
  EXPECT_EQ(Blend(blue.HeaderColour, 0, 0.333f), blue.HeaderShadeColour);
}

TEST(OsVersionFamily, FromPackedVersions) {
  struct Case {
    uint32_t packed;
    const char* family;
    bool nt;
  };
  // The lowest byte is the major version, the next the minor, and the high word holds the build,
  // with its top bit set outside the NT line. 0x0A280105 gives major 5, minor 1 and build 0x0A28,
  // which is 2600.
  const Case cases[] = {
      {0x0A280105, "WIN_XP", true},    // 5.1 build 2600
      {0x0ECE0205, "WIN_XP+", true},   // 5.2
      {0x1DB10106, "WIN_XP+", true},   // 6.1
      {0x08930005, "WIN_2000", true},  // 5.0
      {0x05650004, "WIN_NT4", true},   // 4.0
      {0x00000003, "WIN_OLD", true},   // 3.51
      {0xC0000A04, "WIN_9X", false},   // 98: 4.10
      {0xC0000003, "WIN_OLD", false},  // Win32s
  };
  for (const Case& c : cases) {
    const OsVersion version = OsVersionFromPacked(c.packed);
    EXPECT_EQ(c.family, OsFamily(version)) << std::hex << c.packed;
    EXPECT_EQ(c.nt, version.isNT);
  }
  // The minor version is a plain number, 0x0A, so 4.10 has minor 10 and not 1.
  EXPECT_EQ(10, OsVersionFromPacked(0xC0000A04).minor);
}

TEST(CaretPosition, LineAndColumnOfTheCaret) {
  // The offsets count from 0 and include both characters of a line break, so the lines start at 0,
  // 8 and 18. Offset 20 is two past the last start, which makes column 3.
  const std::string text = "file a\r\nregkey b\r\n\xC3\xA9x";
  EXPECT_EQ("Ln 1, Col 1", CaretPositionText(text, 0, "Ln %1, Col %2"));
  EXPECT_EQ("Ln 1, Col 7", CaretPositionText(text, 6, "Ln %1, Col %2"));
  EXPECT_EQ("Ln 2, Col 1", CaretPositionText(text, 8, "Ln %1, Col %2"));
  EXPECT_EQ("Ln 3, Col 3", CaretPositionText(text, 20, "Ln %1, Col %2"));
}

}  // namespace
}  // namespace nimbra
