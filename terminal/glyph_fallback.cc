#include "terminal/glyph_fallback.h"

#include <string_view>

namespace yy {
namespace {

// ASCII look-alikes, 16 bytes a line, from 0x00.
constexpr std::string_view kAscii =
    " oOv*%^*#o#mfdd*"  // 0x00 ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS_|^v><L-^v"  // 0x10 ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"   // 0x7F ⌂
    "CueaaaaceeeiiiAA"   // 0x80 ÇüéâäàåçêëèïîìÄÅ
    "EaAooouuyOUcLYPf"   // 0x90 ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "aiounNao?--%%!<>"   // 0xA0 áíóúñÑªº¿⌐¬½¼¡«»
    "#:#|++++++|+++++"   // 0xB0 ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-++++++++-++"   // 0xC0 └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#####"   // 0xD0 ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "aBGpSsutFTOd8fen"   // 0xE0 αßΓπΣσµτΦΘΩδ∞φε∩
    "=+><||/~o..vn2# ";  // 0xF0 ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■
static_assert(kAscii.size() == 256);

// VT100 line-drawing letters, 16 bytes a line from 0x00; a blank for none.
constexpr std::string_view kLine =
    "    `  ~        "  // ♦ •
    "+,      -.+,  -."  // ► ◄ ↑ ↓ → ← ▲ ▼
    "                "
    "                "
    "                "
    "                "
    "                "
    "                "
    "                "
    "            }   "  // £
    "                "
    "haaxuuukkuxkjjjk"   // 0xB0
    "mvwtqnttmlvwtqnv"   // 0xC0
    "vwwmmllnnjl0aaaa"   // 0xD0: the half blocks as a shade
    "   {            "   // π
    " gzy        f   ";  // ± ≥ ≤ °
static_assert(kLine.size() == 256);

}  // namespace

FallbackGlyph fallback_glyph(std::uint8_t byte) {
  char line = kLine[byte];
  return {kAscii[byte], line == ' ' ? '\0' : line};
}

}  // namespace yy
