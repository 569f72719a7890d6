// Where the day's screen goes in a display file: the configuration's
// placement mode (quote_location).
#ifndef YY_FORMATS_PLACEMENT_MODE_H_
#define YY_FORMATS_PLACEMENT_MODE_H_

#include <cstdint>

namespace yy {

// Any other value of the byte can stand in a file: it is kept as it is,
// shows no text in the editor, is stepped from there, and leaves the
// display files untouched.
enum class PlacementMode : std::int8_t {
  kCreate = 0,  // the file replaced by the screen
  kAppend = 1,  // the screen added at the file's end
  kInsert = 2,  // the screen put in front of the file's old contents
};

// True for the three modes that place a screen.
constexpr bool places_screen(PlacementMode mode) {
  return mode == PlacementMode::kCreate || mode == PlacementMode::kAppend || mode == PlacementMode::kInsert;
}

}  // namespace yy

#endif  // YY_FORMATS_PLACEMENT_MODE_H_
