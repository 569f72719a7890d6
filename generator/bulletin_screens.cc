#include "generator/bulletin_screens.h"

#include <string_view>

namespace yy {
namespace {

constexpr char kEsc = '\x1b';
constexpr char kHorizontal = '\xC4';   // ─
constexpr char kTopLeft = '\xDA';      // ┌
constexpr char kTopRight = '\xBF';     // ┐
constexpr char kBottomLeft = '\xC0';   // └
constexpr char kBottomRight = '\xD9';  // ┘
constexpr char kVertical = '\xB3';     // │
constexpr char kLowerHalf = '\xDC';    // ▄
constexpr char kUpperHalf = '\xDF';    // ▀
constexpr char kDot = '\xFA';          // ·

// Builds a screen line by line. Like a DOS text-mode stream, it turns every
// line feed it is given, one inside a code or an event included, into CR LF.
class ScreenBuilder {
 public:
  ScreenBuilder& sgr(std::string_view params) {
    out_ += kEsc;
    out_ += '[';
    out_ += params;
    out_ += 'm';
    return *this;
  }
  ScreenBuilder& cuf(int n) {
    out_ += kEsc;
    out_ += '[' + std::to_string(n) + 'C';
    return *this;
  }
  ScreenBuilder& cuu() {
    out_ += kEsc;
    out_ += "[A";
    return *this;
  }
  ScreenBuilder& cub255() {
    out_ += kEsc;
    out_ += "[255D";
    return *this;
  }
  ScreenBuilder& text(std::string_view s) {
    out_ += s;
    return *this;
  }
  ScreenBuilder& rep(char c, int n) {
    out_.append(static_cast<std::size_t>(n), c);
    return *this;
  }
  ScreenBuilder& blanks(int n) { return rep(' ', n); }
  ScreenBuilder& end_line() {
    out_ += '\n';
    return *this;
  }
  // The blue rule segment [SGR 0;34, ─, SGR p, ─×2] repeated n times.
  ScreenBuilder& dashes(std::string_view second, int n) {
    for (int i = 0; i < n; ++i) sgr("0;34").rep(kHorizontal, 1).sgr(second).rep(kHorizontal, 2);
    return *this;
  }
  // The dotted panel [·, blank]×3.
  ScreenBuilder& dots() { return text("\xFA \xFA \xFA "); }

  // E1 and E2: the years-ago line and the event line.
  ScreenBuilder& event_lines(const ScreenText& t) {
    out_ += kEsc;
    out_ += "[32m" + std::to_string(t.yearsago) + " years ago today, in " + t.event_year + ",";
    end_line();
    out_ += kEsc;
    out_ += "[0;1m" + t.quotation + ".";
    out_ += kEsc;
    out_ += "[0m";
    return end_line();
  }
  // F: the footer line, only when there is a footer code.
  ScreenBuilder& footer(const ScreenText& t) {
    if (!t.footer_code.empty()) text(t.footer_code).end_line();
    return *this;
  }

  std::string take() const {
    std::string crlf;
    crlf.reserve(out_.size() + 16);
    for (char c : out_) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    return crlf;
  }

 private:
  std::string out_;
};

}  // namespace

std::string simple_ansi_screen(const ScreenText& t) {
  ScreenBuilder b;
  b.sgr("40").text(t.clrscr_code).end_line();
  b.cub255().sgr("0;1;33").text("Yesteryearologia,").end_line();
  b.sgr("0;1;34").rep(kHorizontal, 79).end_line();
  b.event_lines(t);
  b.sgr("0;1;34").rep(kHorizontal, 79).sgr("0").end_line();
  b.footer(t);
  return b.take();
}

std::string complex_ansi_screen(const ScreenText& t) {
  ScreenBuilder b;
  b.sgr("40").text(t.clrscr_code).end_line();
  // The title plate, columns 19 to 59, between dotted panels and red bars.
  // The doubled codes ("0;44" twice, "0;1" twice) are the DOS program's
  // bytes as it wrote them; callers' display files are compared byte for
  // byte, so they stay.
  b.cuf(18).sgr("0;30;47").rep(kTopLeft, 1).rep(kHorizontal, 39).sgr("0;1;47").rep(kTopRight, 1).sgr("40").end_line();
  // clang-format off
  b.blanks(1).sgr("0;44").sgr("0;44").blanks(1).sgr("0;44").dots().sgr("0;41").rep(kLowerHalf, 9).cuf(1)
      .sgr("0;30;47").rep(kVertical, 1).blanks(8).text("Today's History Fact").blanks(11)
      .sgr("0;1;47").rep(kVertical, 1).cuf(1)
      .sgr("0;44").sgr("0;44").blanks(1).sgr("0;44").dots().sgr("0;41").rep(kLowerHalf, 9).sgr("40").end_line();
  b.sgr("0;1").sgr("0;1").blanks(1).sgr("0;44").dots().rep(kDot, 1).sgr("0;41").rep(kLowerHalf, 9).cuf(1)
      .sgr("0;30;47").rep(kBottomLeft, 1).sgr("0;1;47").rep(kHorizontal, 39).rep(kBottomRight, 1).cuf(1)
      .sgr("0;44").dots().rep(kDot, 1).sgr("0;41").rep(kLowerHalf, 9).sgr("40").end_line();
  b.sgr("0;1").sgr("0;1").blanks(1).sgr("0;41").rep(kLowerHalf, 16).cuf(43).sgr("0;41").rep(kLowerHalf, 16).sgr("40").end_line();
  b.sgr("0;1").sgr("0;1").blanks(1).sgr("0;31").rep(kUpperHalf, 16).cuf(43).sgr("0;31").rep(kUpperHalf, 16).end_line();
  // The upper rule: columns 1 to 42, then back up to finish 43 to 79.
  b.dashes("0", 6).sgr("0;34").rep(kHorizontal, 1).sgr("0").rep(kHorizontal, 1).sgr("0;1;30").rep(kHorizontal, 1)
      .dashes("0;1;30", 7).sgr("0;34").cuu().end_line();
  b.cuf(42).rep(kHorizontal, 1).sgr("0;1;30").rep(kHorizontal, 2).dashes("0;1;30", 3)
      .sgr("0;34").rep(kHorizontal, 1).sgr("0;1;30").rep(kHorizontal, 1).sgr("0").rep(kHorizontal, 1)
      .dashes("0", 7).sgr("0;34").rep(kHorizontal, 1).end_line();
  // clang-format on
  b.event_lines(t);
  // The lower rule: columns 1 to 43, then 44 to 79. Its first dash has no
  // code of its own: it keeps the attributes the event line left, as the
  // DOS program's screen did.
  // clang-format off
  b.rep(kHorizontal, 1).sgr("0").rep(kHorizontal, 2).dashes("0", 5)
      .sgr("0;34").rep(kHorizontal, 1).sgr("0").rep(kHorizontal, 1).sgr("0;1;30").rep(kHorizontal, 1)
      .dashes("0;1;30", 7).sgr("0;34").rep(kHorizontal, 1).cuu().end_line();
  b.cuf(43).sgr("0;1;30").rep(kHorizontal, 2).dashes("0;1;30", 3)
      .sgr("0;34").rep(kHorizontal, 1).sgr("0;1;30").rep(kHorizontal, 1).sgr("0").rep(kHorizontal, 1)
      .dashes("0", 7).sgr("0;34").rep(kHorizontal, 1).sgr("0").end_line();
  // clang-format on
  b.footer(t);
  return b.take();
}

std::string ascii_screen(const ScreenText& t) {
  ScreenBuilder b;
  b.text(t.clrscr_code).end_line();
  b.rep(kTopLeft, 1).rep(kHorizontal, 39).rep(kTopRight, 1).blanks(38).end_line();
  b.rep(kVertical, 1).blanks(11).text("Yesteryearologia").blanks(12).rep(kVertical, 1).blanks(38).end_line();
  b.rep(kBottomLeft, 1).rep(kHorizontal, 39).rep(kBottomRight, 1).blanks(38).end_line();
  b.rep(kHorizontal, 79).end_line();
  b.text(std::to_string(t.yearsago) + " years ago today, in " + t.event_year + ",").end_line();
  b.text(t.quotation + ".").end_line();
  b.rep(kHorizontal, 79).end_line();
  b.footer(t);
  return b.take();
}

std::string ansi_screen(ScreenStyle style, const ScreenText& text) {
  return style == ScreenStyle::kSimple ? simple_ansi_screen(text) : complex_ansi_screen(text);
}

}  // namespace yy
