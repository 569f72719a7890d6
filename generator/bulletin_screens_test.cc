#include "generator/bulletin_screens.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace yy {
namespace {

const std::string E = "\x1b";
const std::string rule79(79, '\xC4');

ScreenText sample() {
  ScreenText t;
  t.yearsago = 218;
  t.event_year = "1808";
  t.quotation = "Beethoven's Fifth Symphony had its premiere in Vienna";
  t.clrscr_code = E + "[2J";
  t.footer_code = "%PA";
  return t;
}

TEST(SimpleAnsiScreenTest, GoldenBytesWithTheDefaultCodes) {
  // clang-format off
  std::string want = E + "[40m" + E + "[2J\r\n" +
                     E + "[255D" + E + "[0;1;33mYesteryearologia,\r\n" +
                     E + "[0;1;34m" + rule79 + "\r\n" +
                     E + "[32m218 years ago today, in 1808,\r\n" +
                     E + "[0;1mBeethoven's Fifth Symphony had its premiere in Vienna." + E + "[0m\r\n" +
                     E + "[0;1;34m" + rule79 + E + "[0m\r\n" +
                     "%PA\r\n";
  // clang-format on
  EXPECT_EQ(simple_ansi_screen(sample()), want);
}

TEST(SimpleAnsiScreenTest, EmptyCodesAndNegativeYearsAgo) {
  ScreenText t = sample();
  t.clrscr_code.clear();
  t.footer_code.clear();
  t.yearsago = -3;
  t.event_year = "2029";
  std::string got = simple_ansi_screen(t);
  EXPECT_EQ(got.substr(0, 7), E + "[40m\r\n");  // line 1 is written even when empty
  EXPECT_NE(got.find(E + "[32m-3 years ago today, in 2029,\r\n"), std::string::npos);
  // No footer: the screen ends with the closing rule, no empty line after it.
  EXPECT_EQ(got.substr(got.size() - 6), E + "[0m\r\n");
  EXPECT_EQ(got.substr(got.size() - 85, 2), "\xC4\xC4");
}

TEST(AsciiScreenTest, GoldenBytes) {
  std::string blanks38(38, ' ');
  // clang-format off
  std::string want = E + "[2J\r\n" +
                     "\xDA" + std::string(39, '\xC4') + "\xBF" + blanks38 + "\r\n" +
                     "\xB3" + std::string(11, ' ') + "Yesteryearologia" + std::string(12, ' ') + "\xB3" + blanks38 + "\r\n" +
                     "\xC0" + std::string(39, '\xC4') + "\xD9" + blanks38 + "\r\n" +
                     rule79 + "\r\n" +
                     "218 years ago today, in 1808,\r\n" +
                     "Beethoven's Fifth Symphony had its premiere in Vienna.\r\n" +
                     rule79 + "\r\n" +
                     "%PA\r\n";
  // clang-format on
  EXPECT_EQ(ascii_screen(sample()), want);
}

TEST(AsciiScreenTest, EmptyClearCodeStillWritesLineOne) {
  ScreenText t = sample();
  t.clrscr_code.clear();
  t.footer_code.clear();
  std::string got = ascii_screen(t);
  EXPECT_EQ(got.substr(0, 3), "\r\n\xDA");
  EXPECT_EQ(got.substr(got.size() - 81), rule79 + "\r\n");
}

TEST(ScreenTest, LineFeedsInsideTextsBecomeCrLfAsInATextStream) {
  ScreenText t = sample();
  t.footer_code = "A\nB";
  std::string got = ascii_screen(t);
  EXPECT_EQ(got.substr(got.size() - 6), "A\r\nB\r\n");
}

TEST(ScreenTest, StyleChoosesTheAnsiScreen) {
  ScreenText t = sample();
  EXPECT_EQ(ansi_screen(ScreenStyle::kSimple, t), simple_ansi_screen(t));
  for (int style : {1, 2, -1, 127}) EXPECT_EQ(ansi_screen(static_cast<ScreenStyle>(style), t), complex_ansi_screen(t));
}

// A small ANSI terminal: enough of ECMA-48 to lay the COMPLEX screen out on
// an 80-column grid, so the test sees columns and colours, not escape bytes.
struct TermCell {
  char ch = ' ';
  std::string sgr;  // the last SGR parameters in force when it was written
};

class MiniTerminal {
 public:
  explicit MiniTerminal(const std::string& bytes) : grid_(30, std::vector<TermCell>(80)) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      char c = bytes[i];
      if (c == '\x1b') {
        std::size_t end = bytes.find_first_of("mCADJ", i + 2);
        std::string params = bytes.substr(i + 2, end - i - 2);
        int n = params.empty() ? 1 : std::stoi(params);
        switch (bytes[end]) {
          case 'm': sgr_ = params; break;
          case 'C': col_ += n; break;
          case 'A': row_ -= n; break;
          case 'D': col_ = std::max(0, col_ - n); break;
          default: break;
        }
        i = end;
      } else if (c == '\r') {
        col_ = 0;
      } else if (c == '\n') {
        ++row_;
      } else {
        max_col_ = std::max(max_col_, col_ + 1);
        grid_.at(static_cast<std::size_t>(row_)).at(static_cast<std::size_t>(col_++)) = TermCell{c, sgr_};
      }
    }
  }
  // Row and column are 1-based, as on the screen.
  const TermCell& at(int row, int col) const {
    return grid_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
  }
  std::string text(int row, int from, int to) const {
    std::string s;
    for (int c = from; c <= to; ++c) s += at(row, c).ch;
    return s;
  }
  int max_col() const { return max_col_; }

 private:
  std::vector<std::vector<TermCell>> grid_;
  int row_ = 0, col_ = 0, max_col_ = 0;
  std::string sgr_;
};

TEST(ComplexAnsiScreenTest, LaysOutThePlateAndTheRules) {
  std::string bytes = complex_ansi_screen(sample());
  MiniTerminal term(bytes);
  EXPECT_LE(term.max_col(), 79);
  // The plate in columns 19 to 59 of rows 2 to 4, the heading in 28 to 47.
  EXPECT_EQ(term.text(2, 19, 59), "\xDA" + std::string(39, '\xC4') + "\xBF");
  EXPECT_EQ(term.text(3, 28, 47), "Today's History Fact");
  EXPECT_EQ(term.at(3, 19).ch, '\xB3');
  EXPECT_EQ(term.at(3, 59).ch, '\xB3');
  EXPECT_EQ(term.text(4, 19, 59), "\xC0" + std::string(39, '\xC4') + "\xD9");
  // Each pair of lines 7-8 and 11-12 draws one 79-column rule on one row:
  // every third column blue, dark grey in the middle, light grey outside.
  for (int row : {7, 10}) {
    for (int col = 1; col <= 79; ++col) {
      const TermCell& cell = term.at(row, col);
      ASSERT_EQ(cell.ch, '\xC4') << row << ":" << col;
      std::string want = (col - 1) % 3 == 0 ? "0;34" : (col >= 21 && col <= 56) ? "0;1;30" : "0";
      if (row == 10 && col == 1) continue;  // carries what the event line left
      EXPECT_EQ(cell.sgr, want) << row << ":" << col;
    }
    EXPECT_EQ(term.at(row, 80).ch, ' ');
  }
  EXPECT_EQ(term.text(8, 1, 29), "218 years ago today, in 1808,");
  EXPECT_EQ(term.text(11, 1, 3), "%PA");
}

TEST(ComplexAnsiScreenTest, ExactBytesOfThePanelLines) {
  std::string bytes = complex_ansi_screen(sample());
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(bytes.substr(at, end - at));
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], E + "[40m" + E + "[2J");
  EXPECT_EQ(lines[1], E + "[18C" + E + "[0;30;47m\xDA" + std::string(39, '\xC4') + E + "[0;1;47m\xBF" + E + "[40m");
  EXPECT_EQ(lines[4], E + "[0;1m" + E + "[0;1m " + E + "[0;41m" + std::string(16, '\xDC') + E + "[43C" + E + "[0;41m" +
                          std::string(16, '\xDC') + E + "[40m");
  EXPECT_EQ(lines[5], E + "[0;1m" + E + "[0;1m " + E + "[0;31m" + std::string(16, '\xDF') + E + "[43C" + E + "[0;31m" +
                          std::string(16, '\xDF'));
  EXPECT_EQ(lines[6].substr(lines[6].size() - 10), E + "[0;34m" + E + "[A");
  EXPECT_EQ(lines[8], E + "[32m218 years ago today, in 1808,");
  EXPECT_EQ(lines[11].substr(0, 5), E + "[43C");
  EXPECT_EQ(lines[11].substr(lines[11].size() - 4), E + "[0m");
  EXPECT_EQ(lines[12], "%PA");
}

}  // namespace
}  // namespace yy
