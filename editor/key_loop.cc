#include "editor/key_loop.h"

#include <array>
#include <span>
#include <string>
#include <type_traits>

#include "base/fixed_field.h"
#include "editor/messages.h"
#include "editor/screen_colors.h"

namespace yy {
namespace {

namespace text = yoreset_text;

constexpr int kEscape = 27;

// Keys 1 to 4: a text of the record edited in place.
struct TextField {
  std::string_view status_label;  // shown before the current value
  int x;
  int y;
  int closing_bracket_x;  // the field's "]"
  int capacity;           // line input's capacity byte: at most capacity - 1 characters
};

constexpr TextField kTextFields[4] = {
    {text::kCurrentlyLabel, 30, 8, 39, 9},
    {text::kCurrentSettingLabel, 30, 10, 39, 9},
    {text::kCurrentSettingLabel, 10, 13, 78, 69},
    {text::kCurrentSettingLabel, 10, 16, 78, 69},
};

// The field's closing bracket as the screen image has it.
constexpr std::uint8_t kBracketAttribute = 0x1A;

// The text of key `index` + 1 in `record`, writable unless the record is const.
template <typename Record>
auto text_field(Record& record, int index) {
  using Char = std::conditional_t<std::is_const_v<Record>, const char, char>;
  switch (index) {
    case 0: return std::span<Char>(record.clrscrn_code);
    case 1: return std::span<Char>(record.footer_code);
    case 2: return std::span<Char>(record.ansi_path);
    default: return std::span<Char>(record.ascii_path);
  }
}

// Keys 5 and 6: a mode of the record stepped to its next value.
struct ModeField {
  int x;
  int y;
  int last_step;
};

constexpr ModeField kPlacementField = {10, 18, static_cast<int>(PlacementMode::kInsert)};
constexpr ModeField kStyleField = {10, 20, static_cast<int>(ScreenStyle::kComplex)};

int upper_case(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// `text` at the start of the status line in the current colours, every byte
// as its glyph, cut at the line's end: a long path must not wrap onto the
// box's frame, nor a control byte in a code move the cursor off the line.
void write_status(ConsoleModel& console, std::string_view text) {
  console.gotoxy(kStatusX, kStatusY);
  for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(kStatusWidth); ++i) {
    console.write_glyph(static_cast<std::uint8_t>(text[i]));
  }
}

// Wipes the field's old value with blanks in light green on black, up to
// its bracket, and puts back the bracket, which a path of 69 characters
// covers; the cursor and colours are left for the input.
void wipe_field(ConsoleModel& console, const TextField& f) {
  console.gotoxy(f.closing_bracket_x, f.y);
  console.textcolor(kBracketAttribute & 0x0F);
  console.textbackground(kBracketAttribute >> 4);
  console.putch(']');
  console.gotoxy(f.x, f.y);
  console.textcolor(kLightGreen);
  console.textbackground(kBlack);
  console.cputs(std::string(static_cast<std::size_t>(f.closing_bracket_x - f.x), ' '));
}

// Reads the field's new value at its place, echoed in the colours set.
std::string read_field(ConsoleModel& console, const TextField& f) {
  std::array<char, 2 + 256> line_input{};  // the capacity byte, the count, the text
  line_input[0] = static_cast<char>(f.capacity);
  console.gotoxy(f.x, f.y);
  return console.cgets(line_input.data());
}

void edit_text_field(ConsoleModel& console, StringBuffer& stringbuffer, const TextField& f, std::span<char> field) {
  blankstatus(console, stringbuffer);
  write_status(console, std::string(f.status_label) + field_text(field));
  console._setcursortype(kNormalCursor);
  wipe_field(console, f);
  set_field_text(field, read_field(console, f));
  blankstatus(console, stringbuffer);
  console._setcursortype(kNoCursor);
}

// Steps the mode byte `value` to its next value and shows its text.
template <typename Mode>
void step_mode(ConsoleModel& console, StringBuffer& stringbuffer, const ModeField& m, Mode& value,
               void (*print)(ConsoleModel&, Mode)) {
  const int before = static_cast<int>(value);
  blankstatus(console, stringbuffer);
  write_status(console, text::kCurrentSettingLabel + std::to_string(before));
  console._setcursortype(kNormalCursor);
  console.gotoxy(m.x, m.y);
  // Counted as a plain number, so that 127 too is above the last step.
  const int next = before + 1;
  value = static_cast<Mode>(next > m.last_step ? 0 : next);
  print(console, value);
  console.gotoxy(m.x, m.y);
  blankstatus(console, stringbuffer);
  console._setcursortype(kNoCursor);
}

}  // namespace

Status handle_user_input(const std::string& config_filename, ConsoleModel& console) {
  StringBuffer stringbuffer{};
  configrecord config_record = read_config_file(config_filename);
  display_current_config(console, config_record);
  bool stop = false;
  while (!stop) {
    // A 0 needs nothing here: its scan code comes as the next key, so Alt+N
    // (0, then 49) opens field 1. A pasted byte is no key: it does nothing.
    const int key_char = upper_case(console.getch());
    if (key_char == kNoKey) return Status::error(Status::Code::kCancelled, "no more keys: nothing saved");
    if (key_char >= '1' && key_char <= '4') {
      const int index = key_char - '1';
      edit_text_field(console, stringbuffer, kTextFields[index], text_field(config_record, index));
    } else if (key_char == '5') {
      step_mode(console, stringbuffer, kPlacementField, config_record.quote_location, &print_quote_location);
    } else if (key_char == '6') {
      step_mode(console, stringbuffer, kStyleField, config_record.fancy_output, &print_fancy_output);
    } else if (key_char == kEscape) {
      if (save_before_exit(console, stringbuffer) == 1) {
        blankstatus(console, stringbuffer);
        console.textcolor(kBlinkingYellow);
        console.textbackground(kBlue);
        console.gotoxy(kStatusX, kStatusY);
        console.cputs(text::kWriting);
        console.present();  // the notice shows while a slow disk (NFS, say) saves
        if (Status saved = write_config_file(config_filename, config_record); !saved.ok()) {
          console.textcolor(kLightGrey);
          console.textbackground(kBlack);
          console.clrscr();
          return saved.about(config_filename);
        }
      }
      stop = true;
    }
    blankstatus(console, stringbuffer);
  }
  return Status();
}

void display_current_config(ConsoleModel& console, const configrecord& record) {
  console.textcolor(kLightGreen);
  console.textbackground(kBlack);
  for (int i = 0; i < 4; ++i) {
    const TextField& f = kTextFields[i];
    // The whole value, as the generator writes it: a text of 69 characters
    // ends on the path field's bracket; one made by other means without a
    // terminator is cut there.
    const std::span<const char> field = text_field(record, i);
    const std::string value = field_text(field);
    print_ctl_string(console, std::string_view(value).substr(0, field.size() - 1), f.x, f.y);
  }
  print_quote_location(console, record.quote_location);
  print_fancy_output(console, record.fancy_output);
}

void print_ctl_string(ConsoleModel& console, std::string_view stringx, int x, int y) {
  for (std::size_t i = 0; i < stringx.size() && x + static_cast<int>(i) <= kScreenWidth; ++i) {
    console.gotoxy(x + static_cast<int>(i), y);
    console.write_glyph(static_cast<std::uint8_t>(stringx[i]));
  }
}

void print_quote_location(ConsoleModel& console, PlacementMode quote_location) {
  console.textcolor(kYellow);
  console.textbackground(kBlue);
  console.gotoxy(kPlacementField.x, kPlacementField.y);
  switch (quote_location) {
    case PlacementMode::kCreate: console.cputs(text::kCreateText); break;
    case PlacementMode::kAppend: console.cputs(text::kAppendText); break;
    case PlacementMode::kInsert: console.cputs(text::kInsertText); break;
    default: break;
  }
}

void print_fancy_output(ConsoleModel& console, ScreenStyle fancy_output) {
  console.textcolor(kYellow);
  console.textbackground(kBlue);
  console.gotoxy(kStyleField.x, kStyleField.y);
  switch (fancy_output) {
    case ScreenStyle::kSimple:
      // One column shorter than the COMPLEX text: the blank wipes its last column.
      console.cputs(text::kSimpleText);
      console.putch(' ');
      break;
    case ScreenStyle::kComplex: console.cputs(text::kComplexText); break;
    default: break;
  }
}

void strblank(StringBuffer& astring) {
  for (int i = 0; i < kStatusWidth; ++i) astring[static_cast<std::size_t>(i)] = ' ';
  astring[kStatusWidth] = '\0';
}

void blankstatus(ConsoleModel& console, StringBuffer& stringbuffer) {
  console.textcolor(kLightGreen);
  console.textbackground(kBlue);
  strblank(stringbuffer);
  console.gotoxy(kStatusX, kStatusY);
  console.cputs(stringbuffer.data());
  console.gotoxy(kStatusX, kStatusY);
}

int save_before_exit(ConsoleModel& console, StringBuffer& stringbuffer) {
  blankstatus(console, stringbuffer);
  console.textcolor(kBlinkingYellow);
  console.textbackground(kBlue);
  console.gotoxy(kStatusX, kStatusY);
  console.cputs(text::kSavePrompt);
  console.sound(1200);
  console.delay(100);
  console.nosound();
  int key = console.getch();
  while (key >= kPastedByte) key = console.getch();  // a paste answers nothing
  return key == 'Y' || key == 'y' ? 1 : 0;
}

}  // namespace yy
