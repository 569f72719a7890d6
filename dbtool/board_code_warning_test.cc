#include "dbtool/board_code_warning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yy {
namespace {

const std::string kPipe = "pipe codes |XX (Mystic, ENiGMA\xc2\xbd, Renegade-style boards)";
const std::string kCtrlA = "Synchronet's Ctrl-A codes";
const std::string kAtWord = "@CODE@ words (Synchronet's @-codes, PCBoard's @PAUSE@-style words)";
const std::string kMci = "%XX MCI codes (Renegade, ENiGMA\xc2\xbd)";
const std::string kHeart = "WWIV's heart codes (Ctrl-C and a digit) and |# colours";
const std::string kPcbColour = "PCBoard's @X colour codes";
const std::string kBacktick = "Telegard's backtick codes";

std::string warning(const std::string& code, const std::string& family) {
  return "warning: \"" + code + "\" would be read as a code by boards that use " + family;
}

// Each family's codes are found, the first of each named once; text that
// only looks like them (a price, a percentage, an address, a lone sign,
// small letters where the boards want capitals) is not.
TEST(BoardCodeWarningTest, TextThatABoardWouldReadAsItsCodeIsNamedWithItsFamily) {
  // clang-format off
  struct Case {
    std::string text;
    std::vector<std::string> warnings;
  } cases[] = {
      {"Apollo 11 landed on the Moon.", {}},
      {"Sales rose 50% in 1999 | a record, at 3@5 each; 100%.", {}},
      {"Mail me at sysop@board.example or |cl %pa `a0 @x1f", {}},
      {"|07Colour|CL and |PA", {warning("|07", kPipe)}},
      {"Mystic says |UN.", {warning("|UN", kPipe)}},
      {"\x01" "hBright \x01" "nnormal", {warning("^Ah", kCtrlA)}},
      {"Hello @USER@, @PAUSE@", {warning("@USER@", kAtWord)}},
      {"@CLS@", {warning("@CLS@", kAtWord)}},
      {"@NODE-L2@ and @ALIAS-R###@", {warning("@NODE-L2@", kAtWord)}},
      {"Press %PA", {warning("%PA", kMci)}},
      {"\x03" "5red", {warning("^C5", kHeart)}},
      {"|#5green |#0grey", {warning("|#5", kHeart)}},
      {"@X1FWhite on blue", {warning("@X1F", kPcbColour)}},
      {"`0EYellow", {warning("`0E", kBacktick)}},
      {"|15%UN`1F", {warning("|15", kPipe), warning("%UN", kMci), warning("`1F", kBacktick)}},
      // @X0F@ reads as both: PCBoard's colour, and a word between @ signs.
      {"@X0F@", {warning("@X0F@", kAtWord), warning("@X0F", kPcbColour)}},
      // A code cut by the end of the text is no code.
      {"ends in |0", {}},
      {"ends in %P", {}},
      {"ends in @PAUSE", {}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(board_code_warnings(c.text), c.warnings) << c.text;
}

}  // namespace
}  // namespace yy
