#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include "tests/alt_keys.h"

namespace yy {
namespace {

using Codes = std::vector<int>;

struct Case {
  const char* what;
  std::vector<TimedBytes> input;
  Codes codes;
};

constexpr int kWait = 80;
constexpr int kSlow = 200;  // a human's pause between keys

void check(const std::vector<Case>& cases, bool utf8 = true) {
  for (const Case& c : cases) {
    EXPECT_EQ(decode_keys(c.input, kWait, utf8), c.codes) << c.what;
  }
}

// clang-format off
TEST(KeyDecoderTest, CharactersAndControlKeysAsTheirCodes) {
  check({
      {"text", {{0, "aZ9 ~"}}, {'a', 'Z', '9', ' ', '~'}},
      {"Enter", {{0, "\r"}}, {13}},
      {"Tab", {{0, "\t"}}, {9}},
      {"Backspace as 8", {{0, "\b"}}, {8}},
      {"Backspace as 127", {{0, "\x7f"}}, {8}},
      {"Ctrl+A and Ctrl+Z", {{0, "\x01\x1a"}}, {1, 26}},
      {"Ctrl+@ as the PC gives it", {{0, std::string(1, '\0')}}, {0, 3}},
  });
}

TEST(KeyDecoderTest, KeysWithoutCharacterAsZeroAndScanCode) {
  check({
      {"arrows", {{0, "\x1b[A"}, {kSlow, "\x1b[B"}, {kSlow, "\x1b[D"}, {kSlow, "\x1b[C"}}, {0, 72, 0, 80, 0, 75, 0, 77}},
      {"application cursor keys", {{0, "\x1bOA\x1bOD"}}, {0, 72, 0, 75}},
      {"Home and End, all spellings", {{0, "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~"}},
       {0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79}},
      {"Ins Del PgUp PgDn", {{0, "\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}}, {0, 82, 0, 83, 0, 73, 0, 81}},
      {"F1-F4 of xterm", {{0, "\x1bOP\x1bOQ\x1bOR\x1bOS"}}, {0, 59, 0, 60, 0, 61, 0, 62}},
      {"F1-F5 of rxvt", {{0, "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}}, {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
      {"F1-F5 of the Linux console", {{0, "\x1b[[A\x1b[[E"}}, {0, 59, 0, 63}},
      {"F6-F12", {{0, "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"}},
       {0, 64, 0, 65, 0, 66, 0, 67, 0, 68, 0, 133, 0, 134}},
      {"modifiers keep the key", {{0, "\x1b[1;5A\x1b[3;2~\x1b[1;3P"}}, {0, 72, 0, 83, 0, 59}},
      {"Shift+Tab", {{0, "\x1b[Z"}}, {0, 15}},
      {"keypad in application mode", {{0, "\x1bOM\x1bOp\x1bOy\x1bOk"}}, {13, '0', '9', '+'}},
      {"unknown sequences, a stray paste end too, give nothing", {{0, "\x1b[I\x1b[201~x\x1b[99~"}}, {'x'}},
      // 4294967299 is 3, Delete, once wrapped to 32 bits.
      {"a number past every key gives nothing", {{0, "\x1b[4294967299~\x1b[99999999999999999999~x"}}, {'x'}},
  });
}

TEST(KeyDecoderTest, AltLetterAsZeroAndTheLettersScanCode) {
  check({
      {"Alt+N opens field 1", {{0, "\x1bn"}}, {0, 49}},
      {"shifted too", {{0, "\x1bN"}}, {0, 49}},
      {"the top row", {{0, "\x1bq\x1bp"}}, {0, 16, 0, 25}},
      {"the home row", {{0, "\x1b" "a\x1bl"}}, {0, 30, 0, 38}},
      {"the bottom row", {{0, "\x1bz\x1bm"}}, {0, 44, 0, 50}},
      {"Alt+O once the wait runs out", {{0, "\x1bO"}, {kSlow, "x"}}, {0, 24, 'x'}},
  });
}

TEST(KeyDecoderTest, AltWithADigitOrPunctuationAsThePcGivesIt) {
  for (const AltKey& k : kAltKeys) {
    for (char key : {k.unshifted, k.shifted}) {
      EXPECT_EQ(decode_keys({{0, std::string("\x1b") + key}}, kWait), (Codes{0, k.code})) << "Alt+" << key;
    }
  }
  check({
      {"Alt+, opens field 3 as on Windows", {{0, "\x1b,"}}, {0, 51}},
      {"Alt+[ once the wait runs out", {{0, "\x1b["}, {kSlow, "x"}}, {0, 26, 'x'}},
      {"Alt with a key beyond ASCII gives nothing", {{0, "\x1b\xc3\xa9z"}}, {'z'}},
      {"that key split across reads", {{0, "\x1b\xc3"}, {1, "\xa9z"}}, {'z'}},
      {"one Alt key after another", {{0, "\x1b" "1\x1b" "0\x1b="}}, {0, 120, 0, 129, 0, 131}},
  });
  check({{"without UTF-8 too", {{0, "\x1b" "5\x1b\xe9z"}}, {0, 124, 'z'}}}, false);
}

TEST(KeyDecoderTest, BracketedPasteGivesBytesNotKeys) {
  const int p = kPastedByte;
  check({
      {"an Escape inside a paste", {{0, "\x1b[200~\x1b[2J\x1b[201~"}}, {p + 27, p + '[', p + '2', p + 'J'}},
      {"keys before and after", {{0, "1\x1b[200~ab\x1b[201~\r"}}, {'1', p + 'a', p + 'b', 13}},
      {"a key sequence inside is bytes", {{0, "\x1b[200~\x1b[A\x1bn\x1b[201~"}},
       {p + 27, p + '[', p + 'A', p + 27, p + 'n'}},
      {"line ends and NUL are left out", {{0, "\x1b[200~a\r\nb" + std::string(1, '\0') + "\x1b[201~"}}, {p + 'a', p + 'b'}},
      {"control bytes stay", {{0, "\x1b[200~\x01\b\x7f\x1b[201~"}}, {p + 1, p + 8, p + 0x7F}},
      {"UTF-8 as CP437 bytes", {{0, "\x1b[200~\xc3\x84\xc5\x84\x1b[201~"}}, {p + 0x8E}},
      {"the marks split across reads", {{0, "\x1b[20"}, {1, "0~x\x1b[2"}, {1, "01~y"}}, {p + 'x', 'y'}},
      // Else every key after it would be a byte of it, Escape and Ctrl-C too.
      {"a paste with no end mark ends with the wait", {{0, "\x1b[200~ab"}, {kSlow, "c"}}, {p + 'a', p + 'b', 'c'}},
      {"a paste within the wait goes on", {{0, "\x1b[200~ab"}, {kWait - 1, "c\x1b[201~"}}, {p + 'a', p + 'b', p + 'c'}},
      {"an Escape alone at a paste's end", {{0, "\x1b[200~a\x1b"}}, {p + 'a', p + 27}},
  });
}

TEST(KeyDecoderTest, LoneEscapeIsToldApartByTheWait) {
  check({
      {"Escape alone", {{0, "\x1b"}}, {27}},
      {"Escape, then [2J typed by hand", {{0, "\x1b"}, {kSlow, "["}, {kSlow, "2"}, {kSlow, "J"}}, {27, '[', '2', 'J'}},
      {"Escape, then [2J pasted after the wait", {{0, "\x1b"}, {kWait, "[2J"}}, {27, '[', '2', 'J'}},
      {"Escape then a letter after the wait is no Alt", {{0, "\x1b"}, {kSlow, "n"}}, {27, 'n'}},
      {"a sequence split across reads within the wait", {{0, "\x1b["}, {kWait - 1, "A"}}, {0, 72}},
      {"an unfinished sequence stands as typed", {{0, "\x1b[1;"}, {kSlow, "x"}}, {27, '[', '1', ';', 'x'}},
      {"Escape Escape", {{0, "\x1b\x1b"}}, {27, 27}},
      {"Escape then Enter", {{0, "\x1b\r"}}, {27, 13}},
  });
}

TEST(KeyDecoderTest, Utf8CharactersBecomeTheirCp437Bytes) {
  check({
      {"accented letters", {{0, "\xc3\xa9\xc3\x9c"}}, {0x82, 0x9A}},
      {"box drawing", {{0, "\xe2\x94\x8c"}}, {0xDA}},
      {"split across reads", {{0, "\xc3"}, {1, "\xa9"}}, {0x82}},
      {"not in the code page", {{0, "\xc5\x84" "a"}}, {'a'}},
      {"broken sequence", {{0, "\xc3" "a\xa9" "b"}}, {'a', 'b'}},
      {"cut short at the end", {{0, "\xe2\x94"}}, {}},
  });
  check({{"without UTF-8 high bytes mean nothing", {{0, "\xc3\xa9z"}}, {'z'}}}, false);
}
// clang-format on

}  // namespace
}  // namespace yy
