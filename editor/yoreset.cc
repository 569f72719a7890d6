/*
 * Frames the key loop with the console's set-up and its two endings, a failed edit and a normal
 * exit.
 */
#include "editor/yoreset.h"

#include "editor/imagedata.h"
#include "editor/key_loop.h"
#include "editor/screen_colors.h"
#include "editor/uncrunch.h"

namespace yy {

void paint_editor_screen(ConsoleModel& console) {
  console.textcolor(kLightGrey);
  console.textbackground(kBlack);
  console.clrscr();
  // Painting must follow clrscr(), which would otherwise wipe the picture.
  uncrunch(IMAGEDATA, console.video(), IMAGEDATA.size());
  console._setcursortype(kNoCursor);
}

Status run_yoreset(const std::string& config_filename, ConsoleModel& console) {
  paint_editor_screen(console);
  StringBuffer stringbuffer{};
  blankstatus(console, stringbuffer);
  Status edited = handle_user_input(config_filename, console);
  // Done before the result is checked, so the cursor returns on both ways out.
  console._setcursortype(kNormalCursor);
  if (!edited.ok()) return edited;  // the screen stays cleared in light grey
  console.textcolor(kYellow);
  console.textbackground(kBlack);
  console.clrscr();
  return Status();
}

}  // namespace yy
