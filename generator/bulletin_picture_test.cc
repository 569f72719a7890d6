#include "generator/bulletin_picture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/bulletin_screens.h"

namespace yy {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << ")";
}

// The VGA palette's colours the screens use.
constexpr Rgb kBlack{0, 0, 0}, kBlue{0, 0, 0xAA}, kGreen{0, 0xAA, 0}, kRed{0xAA, 0, 0}, kGrey{0xAA, 0xAA, 0xAA};

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb at(int x, int y) const {
    const std::size_t i =
        3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // The colours in the 8x16 cell of the 1-based column and row.
  std::vector<Rgb> cell(int column, int row) const {
    std::vector<Rgb> colours;
    for (int y = (row - 1) * 16; y < row * 16; ++y) {
      for (int x = (column - 1) * 8; x < column * 8; ++x) {
        const Rgb c = at(x, y);
        bool seen = false;
        for (const Rgb& s : colours) seen = seen || s == c;
        if (!seen) colours.push_back(c);
      }
    }
    return colours;
  }
};

// The PNG decoded by libpng, which the project itself does not use.
bool decode(const std::string& png, Picture* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return false;
  image.format = PNG_FORMAT_RGB;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
}

ScreenText event_text() {
  ScreenText t;
  t.yearsago = 57;
  t.event_year = "1969";
  t.quotation = "Apollo 11's Eagle landed on the Moon";
  return t;
}

// The COMPLEX screen drawn as the art archives show it: 80 columns of 8x16
// cells, one row of cells for each row of the screen, the flag's blue field
// and red bars and the plate in their colours, the text in its own.
TEST(BulletinPictureTest, TheComplexScreenIsDrawnInTheVgaFontAndPalette) {
  std::string png;
  ASSERT_TRUE(ansi_picture(kPictureLibrary, complex_ansi_screen(event_text()), &png).ok())
      << "libansilove1 is installed by scripts/ensure-deps.sh test";
  Picture picture;
  ASSERT_TRUE(decode(png, &picture));
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 10 * 16);
  // Row 3, the flag's first row of bars: a blank of the blue field, then a
  // lower half block in light grey on red.
  EXPECT_EQ(picture.cell(2, 3), std::vector<Rgb>{kBlue});
  EXPECT_EQ(picture.at(8 * 8 + 3, 2 * 16 + 2), kRed);
  EXPECT_EQ(picture.at(8 * 8 + 3, 2 * 16 + 13), kGrey);
  // The plate behind "Today's History Fact": grey; its letters black on it.
  EXPECT_EQ(picture.cell(20, 3), std::vector<Rgb>{kGrey});
  EXPECT_EQ(picture.cell(28, 3).size(), 2u);  // the T
  // Row 8, "57 years ago today": green letters on black.
  const std::vector<Rgb> five = picture.cell(1, 8);
  EXPECT_EQ(five.size(), 2u);
  EXPECT_TRUE((five == std::vector<Rgb>{kBlack, kGreen} || five == std::vector<Rgb>{kGreen, kBlack}));
}

// Where the library cannot be loaded, the failure names it as not found.
TEST(BulletinPictureTest, ALibraryThatIsNotThereIsNotFound) {
  std::string png;
  Status s = ansi_picture("libansilove.so.0-none", simple_ansi_screen(event_text()), &png);
  EXPECT_EQ(s.code(), Status::Code::kNotFound);
  EXPECT_EQ(s.subject(), "libansilove.so.0-none");
  EXPECT_TRUE(png.empty());
}

}  // namespace
}  // namespace yy
