// The keyboard of a terminal: reads the bytes its keys send from a file
// descriptor and hands out PC key codes, waiting a short while after an
// Escape to tell a lone Escape from a key sequence or Alt+key.
#ifndef YY_TERMINAL_KEYBOARD_H_
#define YY_TERMINAL_KEYBOARD_H_

#include "terminal/key_decoder.h"

namespace yy {

class Keyboard {
 public:
  enum class Event {
    kKey,     // a key code came
    kWake,    // the wake descriptor became readable first
    kClosed,  // the terminal is gone (end of input or a read error)
  };

  // Reads from `fd`, which stays the caller's.
  Keyboard(int fd, bool utf8, int escape_wait_ms = kEscapeWaitMs);

  // Waits for the next key code and stores it in `*code`, or returns early
  // when `wake_fd` (-1 for none) can be read; nothing is lost by that.
  Event next(int wake_fd, int* code);

 private:
  int fd_;
  int escape_wait_ms_;
  KeyDecoder decoder_;
};

}  // namespace yy

#endif  // YY_TERMINAL_KEYBOARD_H_
