#include "base/visible_text.h"

#include <gtest/gtest.h>

#include "tests/test_platform.h"

namespace yy {
namespace {

TEST(VisibleTextTest, ControlBytesAreShownAndEverythingElseKept) {
  // clang-format off
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain path", "/srv/bbs/TODAY.ANS", "/srv/bbs/TODAY.ANS"},
      {"retitling the terminal", "A\x1b]2;owned\a.ANS", "A^[]2;owned^G.ANS"},
      {"clearing the screen", "\x1b[2J", "^[[2J"},
      {"the ends of the C0 range", std::string("\0\x1f", 2), "^@^_"},
      {"line end, tab and carriage return", "a\nb\tc\r", "a^Jb^Ic^M"},
      {"delete", "x\x7fy", "x^?y"},
      {"UTF-8 names", "Zürich/café/€/😀", "Zürich/café/€/😀"},
      {"no-break space is no control", "a\xc2\xa0" "b", "a\xc2\xa0" "b"},
      {"stray bytes above the C1 range", "\xe9t\xe9", "\xe9t\xe9"},
      {"a cut sequence before a control", "\xc3\x1b", "\xc3^["},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(visible_text(c.text), c.shown) << c.what;
}

// Outside Windows the C1 controls and the bidirectional controls of UTF-8
// are shown too.
TEST(VisibleTextTest, C1AndBidirectionalControlsAreShown) {
  if (kOnWindows) GTEST_SKIP() << "the Windows console shows code page 437, without C1 controls";
  // clang-format off
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"C1 control as UTF-8 (CSI)", "a\xc2\x9b" "2J", "aM-^[2J"},
      {"C1 control as a stray byte (CSI)", "a\x9b" "2J", "aM-^[2J"},
      {"the ends of the C1 range", "\x80\xc2\x9f", "M-^@M-^_"},
      // A right-to-left override would show "evil\u202Egpj.exe" as "evilexe.jpg".
      {"right-to-left override", "evil\u202Egpj.exe", "evil<U+202E>gpj.exe"},
      {"the embeddings, overrides and their end",
       "\u202A\u202B\u202C\u202D\u202E", "<U+202A><U+202B><U+202C><U+202D><U+202E>"},
      {"the isolates and their end", "\u2066\u2067\u2068\u2069", "<U+2066><U+2067><U+2068><U+2069>"},
      {"the directional marks", "a\u200Eb\u200Fc\u061Cd", "a<U+200E>b<U+200F>c<U+061C>d"},
      {"the characters beside them are text", "\u061B\u061D\u200D\u2010\u2029\u202F\u2065\u206A",
       "\u061B\u061D\u200D\u2010\u2029\u202F\u2065\u206A"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(visible_text(c.text), c.shown) << c.what;
}

// The Windows console shows code page 437: 0x80-0x9F are letters there.
TEST(VisibleTextTest, OnWindowsCp437LettersStay) {
  if (!kOnWindows) GTEST_SKIP() << "only the Windows console shows code page 437";
  // clang-format off
  EXPECT_EQ(visible_text("C:\\\x8e" "BER\x81.ANS"), "C:\\\x8e" "BER\x81.ANS");  // ÄBERü.ANS
  EXPECT_EQ(visible_text("a\x9b" "2J\x80\x9f"), "a\x9b" "2J\x80\x9f");
  // clang-format on
  EXPECT_EQ(visible_text("\x8e\x1b[2J"), "\x8e^[[2J");
}

}  // namespace
}  // namespace yy
