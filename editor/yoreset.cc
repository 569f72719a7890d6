#include "editor/yoreset.h"

#include "editor/imagedata.h"
#include "editor/uncrunch.h"

namespace yy {

std::optional<std::string> config_argument(const std::vector<std::string>& args) {
  if (args.size() < 2 || args[1].empty()) return std::nullopt;
  return args[1];
}

void paint_editor_screen(ConsoleModel& console) {
  console.textcolor(7);
  console.textbackground(0);
  console.clrscr();
  uncrunch(IMAGEDATA, console.video(), IMAGEDATA.size());
  console._setcursortype(kNoCursor);
}

int run_yoreset(const std::string& config_filename, ConsoleModel& console) {
  paint_editor_screen(console);
  wait_for_escape(config_filename, console);
  console._setcursortype(kNormalCursor);
  console.textcolor(14);
  console.textbackground(0);
  console.clrscr();
  return 0;
}

void wait_for_escape(const std::string&, ConsoleModel& console) {
  while (console.getch() != 27) {
  }
}

}  // namespace yy
