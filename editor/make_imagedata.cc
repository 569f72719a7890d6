// make_imagedata SOURCE OUTPUT.cc: crunches the readable screen source
// (editor/screen_image.txt) into the C++ definition of IMAGEDATA, in the
// format uncrunch decodes. Run by the build.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "console/console_model.h"

namespace {

using yy::Cell;

constexpr int kRows = 25;
constexpr int kColumns = 79;  // column 80 is left alone

// Returns 1 so that a caller can report the reason and end with a failing exit status in one
// return statement.
int fail(const std::string& why) {
  std::fprintf(stderr, "make_imagedata: %s\n", why.c_str());
  return 1;
}

// Appends the codes that turn attribute `*now` into `want`.
void set_attribute(std::uint8_t want, std::uint8_t* now, std::vector<std::uint8_t>* out) {
  // Codes 0 to 15 are the foreground itself, 16 to 23 the background, and 27 flips blink, so it is
  // sent on a change in either direction. Going from 0x07 to 0x9E gives 14, 17, 27; an unchanged
  // attribute gives nothing.
  if ((want & 0x0F) != (*now & 0x0F)) out->push_back(want & 0x0F);
  if ((want & 0x70) != (*now & 0x70)) out->push_back(static_cast<std::uint8_t>(16 + ((want >> 4) & 7)));
  if ((want & 0x80) != (*now & 0x80)) out->push_back(27);
  *now = want;
}

std::vector<std::uint8_t> crunch(const std::vector<std::array<Cell, kColumns>>& rows) {
  std::vector<std::uint8_t> out;
  // The attribute in force carries over from row to row and starts at 0, so the first cell gets
  // codes only for what differs from 0.
  std::uint8_t attr = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Code 24 stands between rows, 24 times for 25 rows, with none after the last.
    if (r > 0) out.push_back(24);
    const auto& row = rows[r];
    for (std::size_t i = 0; i < row.size();) {
      // A run is made of cells equal in both character and attribute, within one row. It stops at
      // 256 because its length is stored as n - 1 in one byte.
      std::size_t n = 1;
      while (i + n < row.size() && n < 256 && row[i + n] == row[i]) ++n;
      set_attribute(row[i].attr, &attr, &out);
      const std::uint8_t ch = row[i].ch;
      // A blank run costs two bytes, so it pays from three cells on: five blanks become 25, 4.
      // Other runs cost three bytes and pay from four.
      if (ch == ' ' && n >= 3) {
        out.insert(out.end(), {25, static_cast<std::uint8_t>(n - 1)});
      } else if (n >= 4 || ch < 32) {
        // Bytes below 32 are codes, so they can only be written as a run.
        out.insert(out.end(), {26, static_cast<std::uint8_t>(n - 1), ch});
      } else {
        out.insert(out.end(), n, ch);
      }
      i += n;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: make_imagedata SOURCE OUTPUT.cc");
  std::ifstream in(argv[1]);
  if (!in) return fail(std::string("cannot read ") + argv[1]);
  std::map<char, std::uint8_t> legend;
  std::vector<std::string> chars, colours;
  std::vector<std::string>* section = nullptr;
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    // Inside a section each line but "end" is a row as it stands, so an empty line or one starting
    // with # counts there too.
    if (section != nullptr) {
      if (line == "end") {
        section = nullptr;
      } else {
        section->push_back(line);
      }
    } else if (line.empty() || line[0] == '#') {
    } else if (line.rfind("legend ", 0) == 0 && line.size() >= 12) {
      legend[line[7]] = static_cast<std::uint8_t>(std::stoi(line.substr(9, 2), nullptr, 16));
    } else if (line == "characters") {
      section = &chars;
    } else if (line == "colours") {
      section = &colours;
    } else {
      return fail("line " + std::to_string(line_no) + ": not understood");
    }
  }
  if (chars.size() != kRows || colours.size() != kRows) return fail("need 25 rows of characters and of colours");
  std::vector<std::array<Cell, kColumns>> rows(kRows);
  for (int r = 0; r < kRows; ++r) {
    std::optional<std::string> bytes = yy::utf8_to_cp437_text(chars[static_cast<std::size_t>(r)]);
    const std::string& letters = colours[static_cast<std::size_t>(r)];
    // Sizes are compared after the conversion, when each character is one byte; in UTF-8 a
    // box-drawing character takes several.
    if (!bytes || bytes->size() != kColumns || letters.size() != kColumns) {
      return fail("row " + std::to_string(r + 1) + ": need 79 CP437 characters and 79 colour letters");
    }
    for (int c = 0; c < kColumns; ++c) {
      auto found = legend.find(letters[static_cast<std::size_t>(c)]);
      if (found == legend.end()) return fail("row " + std::to_string(r + 1) + ": colour letter not in the legend");
      rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = {
          static_cast<std::uint8_t>((*bytes)[static_cast<std::size_t>(c)]), found->second};
    }
  }
  const std::vector<std::uint8_t> image = crunch(rows);
  std::ostringstream cc;
  cc << "// Made by make_imagedata from editor/screen_image.txt.\n"
     << "#include \"editor/imagedata.h\"\n\nnamespace yy {\nnamespace {\n\n"
     << "constexpr std::uint8_t kImage[" << image.size() << "] = {";
  // The cast makes the stream print a number; a std::uint8_t would go out as a character.
  for (std::size_t i = 0; i < image.size(); ++i) cc << (i % 16 == 0 ? "\n   " : "") << ' ' << int(image[i]) << ',';
  cc << "\n};\n\n}  // namespace\n\nconstinit const std::span<const std::uint8_t> IMAGEDATA(kImage);\n\n}  // "
        "namespace yy\n";
  // The output is opened only once the whole source has been accepted, so a rejected source leaves
  // an earlier output untouched. Closing before the test lets a failed flush show up as an error.
  std::ofstream out(argv[2]);
  out << cc.str();
  out.close();
  if (!out) return fail(std::string("cannot write ") + argv[2]);
  return 0;
}
