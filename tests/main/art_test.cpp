// The program's pictures as the main window uses them: every file the resource script names is
// there, each bitmap has the size the window lays out, and the colours the window treats as
// transparent or paints beside a picture are where it expects them.
//
// The files are read from the source tree, which only the native run can reach.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace nimbra {
namespace {

namespace fs = std::filesystem;

const fs::path kMainFolder = fs::path(__FILE__).parent_path().parent_path().parent_path() / "main";

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

uint32_t Le(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = value << 8 | static_cast<uint8_t>(bytes.at(at + k));
  return value;
}

struct Resource {
  std::string type;
  fs::path file;
};

// NAME TYPE "file" lines of the resource script, by name.
std::map<std::string, Resource> ResourceScript() {
  std::map<std::string, Resource> resources;
  std::istringstream script(FileBytes(kMainFolder / "nimbra.rc"));
  const std::regex entry(R"(^\s*(\w+)\s+(BITMAP|ICON|CURSOR)\s+\"([^\"]+)\")");
  std::smatch m;
  for (std::string line; std::getline(script, line);) {
    if (std::regex_search(line, m, entry)) resources[m[1]] = {m[2], kMainFolder / m[3].str()};
  }
  return resources;
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "RGB(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A 24-bit BMP file as the resource loader takes it.
class Bitmap {
 public:
  explicit Bitmap(std::string bytes) : bytes_(std::move(bytes)) {}
  bool Valid() const {
    return bytes_.size() >= 54 && bytes_.compare(0, 2, "BM") == 0 && Le(bytes_, 28, 2) == 24 &&
           Le(bytes_, 30, 4) == 0 && bytes_.size() >= Le(bytes_, 10, 4) + Stride() * Height();
  }
  int Width() const { return static_cast<int>(Le(bytes_, 18, 4)); }
  int Height() const { return static_cast<int>(Le(bytes_, 22, 4)); }
  Rgb At(int x, int y) const {
    const size_t at = Le(bytes_, 10, 4) + (Height() - 1 - y) * Stride() + x * 3;
    return {static_cast<uint8_t>(bytes_[at + 2]), static_cast<uint8_t>(bytes_[at + 1]),
            static_cast<uint8_t>(bytes_[at])};
  }

 private:
  size_t Stride() const { return (Width() * 3 + 3) / 4 * 4; }
  std::string bytes_;
};

constexpr Rgb kHeaderBand{255, 255, 225};
constexpr Rgb kButtonFace{212, 208, 200};
constexpr Rgb kNavigationMask{255, 0, 0};
constexpr Rgb kStateMask{0, 0, 255};
constexpr Rgb kBandLine{64, 64, 64};
constexpr Rgb kBandFill{235, 248, 161};

// The logo band the window paints beside the logo picture, row by row.
Rgb BandRow(int y) {
  if (y == 6 || y == 30) return kBandLine;
  return y > 6 && y < 30 ? kBandFill : kButtonFace;
}

struct PictureCase {
  const char* name;
  int width;
  int height;
  int frameHeight;  // corners are checked in each frame of this height
  std::optional<Rgb> corner;
  int bandColumn;  // a column that must continue the painted logo band; -1 for none
};

const PictureCase kPictures[] = {
    {"HDR0", 32, 32, 32, kHeaderBand, -1},
    {"HDR1", 32, 32, 32, kHeaderBand, -1},
    {"HDR2", 32, 32, 32, kHeaderBand, -1},
    {"HDR3", 32, 32, 32, kHeaderBand, -1},
    {"HDR4", 32, 32, 32, kHeaderBand, -1},
    {"HDR5", 32, 32, 32, kHeaderBand, -1},
    {"HDR6", 32, 32, 32, kHeaderBand, -1},
    {"HDR7", 32, 32, 32, kHeaderBand, -1},
    {"HDR8", 32, 32, 32, kHeaderBand, -1},
    {"NAV0", 30, 20, 20, kNavigationMask, -1},
    {"NAV1", 30, 20, 20, kNavigationMask, -1},
    {"NAV2", 30, 20, 20, kNavigationMask, -1},
    {"NAV3", 30, 20, 20, kNavigationMask, -1},
    {"NAV4", 30, 20, 20, kNavigationMask, -1},
    {"NAV5", 30, 20, 20, kNavigationMask, -1},
    {"NAV6", 30, 20, 20, kNavigationMask, -1},
    {"NAV7", 30, 20, 20, kNavigationMask, -1},
    {"NAV8", 30, 20, 20, kNavigationMask, -1},
    {"NAV9", 30, 20, 20, kNavigationMask, -1},
    {"NAV10", 30, 20, 20, kNavigationMask, -1},
    {"NAV11", 30, 20, 20, kNavigationMask, -1},
    {"NAV12", 30, 20, 20, kNavigationMask, -1},
    {"STATE", 12, 36, 12, kStateMask, -1},
    {"GRIP", 15, 4, 4, kButtonFace, -1},
    {"LOGO", 209, 31, 31, {}, 208},
    {"LOGOEND", 2, 31, 31, {}, 0},
};

TEST(ArtTest, EveryResourceFileExistsAndTheProgramIconComesFirst) {
  const auto resources = ResourceScript();
  ASSERT_FALSE(resources.empty());
  for (const auto& [name, resource] : resources)
    EXPECT_TRUE(fs::is_regular_file(resource.file)) << name << ": " << resource.file;

  // Explorer shows the first icon group; named groups sort before numbered ones, by name.
  std::vector<std::string> icons;
  for (const auto& [name, resource] : resources)
    if (resource.type == "ICON") icons.push_back(name);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons.front(), "AAAPROGRAM");
  EXPECT_EQ(resources.at("TRAY256").type, "ICON");
  EXPECT_EQ(resources.at("HAND").type, "CURSOR");
}

TEST(ArtTest, BitmapsHaveTheirLayoutSizeAndColours) {
  const auto resources = ResourceScript();
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(resources.count(c.name), 1u);
    ASSERT_EQ(resources.at(c.name).type, "BITMAP");
    const Bitmap bitmap(FileBytes(resources.at(c.name).file));
    ASSERT_TRUE(bitmap.Valid());
    ASSERT_EQ(bitmap.Width(), c.width);
    ASSERT_EQ(bitmap.Height(), c.height);
    for (int top = 0; c.corner && top < c.height; top += c.frameHeight) {
      const int bottom = top + c.frameHeight - 1;
      EXPECT_EQ(bitmap.At(0, top), c.corner) << "frame at " << top;
      EXPECT_EQ(bitmap.At(c.width - 1, top), c.corner) << "frame at " << top;
      EXPECT_EQ(bitmap.At(0, bottom), c.corner) << "frame at " << top;
      EXPECT_EQ(bitmap.At(c.width - 1, bottom), c.corner) << "frame at " << top;
    }
    for (int y = 0; c.bandColumn >= 0 && y < c.height; ++y)
      EXPECT_EQ(bitmap.At(c.bandColumn, y), BandRow(y)) << "row " << y;
  }
}

// Icon and cursor files: the image sizes the program asks for, and a hot spot on the picture.
struct IconCase {
  const char* name;
  std::vector<int> sizes;
};

TEST(ArtTest, IconsHoldTheSizesTheProgramLoads) {
  const auto resources = ResourceScript();
  const IconCase cases[] = {{"AAAPROGRAM", {16, 32, 48}}, {"TRAY256", {16, 32}}, {"HAND", {32}}};
  for (const IconCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = FileBytes(resources.at(c.name).file);
    ASSERT_GE(bytes.size(), 6u);
    const bool cursor = resources.at(c.name).type == "CURSOR";
    EXPECT_EQ(Le(bytes, 2, 2), cursor ? 2u : 1u);
    const uint32_t count = Le(bytes, 4, 2);
    std::vector<int> sizes;
    for (uint32_t k = 0; k < count; ++k) {
      const size_t entry = 6 + 16 * k;
      const int size = static_cast<int>(Le(bytes, entry, 1));
      sizes.push_back(size);
      EXPECT_EQ(Le(bytes, entry + 1, 1), static_cast<uint32_t>(size)) << "square";
      EXPECT_LE(Le(bytes, entry + 12, 4) + Le(bytes, entry + 8, 4), bytes.size());
      if (!cursor) continue;
      // The hot spot must hit the picture: its pixel is opaque in the 32-bit image.
      const uint32_t hx = Le(bytes, entry + 4, 2), hy = Le(bytes, entry + 6, 2);
      ASSERT_LT(hx, static_cast<uint32_t>(size));
      ASSERT_LT(hy, static_cast<uint32_t>(size));
      const size_t image = Le(bytes, entry + 12, 4);
      ASSERT_EQ(Le(bytes, image + 14, 2), 32u);
      const size_t pixel = image + 40 + ((size - 1 - hy) * size + hx) * 4;
      EXPECT_EQ(Le(bytes, pixel + 3, 1), 255u) << "hot spot " << hx << ", " << hy;
    }
    EXPECT_EQ(sizes, c.sizes);
  }
}

}  // namespace
}  // namespace nimbra

#endif  // _WIN32
