#include "terminal/keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace yy {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() {
    EXPECT_EQ(::pipe(keys_), 0);
    EXPECT_EQ(::pipe(wake_), 0);
  }
  ~KeyboardTest() override {
    for (int fd : {keys_[0], keys_[1], wake_[0], wake_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(::write(keys_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // The next `count` codes.
  std::vector<int> codes(Keyboard* keyboard, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
      int code = -1;
      if (keyboard->next(wake_[0], &code) != Keyboard::Event::kKey) break;
      out.push_back(code);
    }
    return out;
  }

  int keys_[2] = {-1, -1};
  int wake_[2] = {-1, -1};
};

TEST_F(KeyboardTest, SequencesAndLoneEscapeFromTheDescriptor) {
  Keyboard keyboard(keys_[0], true);
  type("a\x1b[Ab");
  EXPECT_EQ(codes(&keyboard, 4), (std::vector<int>{'a', 0, 72, 'b'}));
  // Nothing follows this Escape: the wait runs out and it stands alone.
  type("\x1b");
  EXPECT_EQ(codes(&keyboard, 1), std::vector<int>{27});
  type("\x7f\r");
  EXPECT_EQ(codes(&keyboard, 2), (std::vector<int>{8, 13}));
}

TEST_F(KeyboardTest, WakeComesFirstAndLosesNoKeys) {
  Keyboard keyboard(keys_[0], true);
  ASSERT_EQ(::write(wake_[1], "w", 1), 1);
  int code = -1;
  EXPECT_EQ(keyboard.next(wake_[0], &code), Keyboard::Event::kWake);
  char drained;
  ASSERT_EQ(::read(wake_[0], &drained, 1), 1);
  type("x");
  EXPECT_EQ(codes(&keyboard, 1), std::vector<int>{'x'});
}

TEST_F(KeyboardTest, EndOfInputClosesTheKeyboard) {
  Keyboard keyboard(keys_[0], true);
  ::close(keys_[1]);
  keys_[1] = -1;
  int code = -1;
  EXPECT_EQ(keyboard.next(wake_[0], &code), Keyboard::Event::kClosed);
}

}  // namespace
}  // namespace yy
