#include "terminal/terminal_session_side.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/windows_error.h"
#include "terminal/size_notice.h"
#include "terminal/terminal_session_windows.h"

namespace yy {

// The Windows console, in a screen buffer of the session's own.
class ConsoleSide final : public TerminalSession::Side {
 public:
  ConsoleSide() = default;
  ConsoleSide(const ConsoleSide&) = delete;
  ConsoleSide& operator=(const ConsoleSide&) = delete;
  ~ConsoleSide() override;

  TerminalFitness fitness() const override;
  const std::string& type() const override { return type_; }
  Status open() override;
  void close(const ConsoleModel* final_screen = nullptr) override;
  bool is_open() const override { return buffer_ != nullptr; }

  int read_key(const ConsoleModel& screen) override;
  void present(const ConsoleModel& screen) override;
  void wait(const ConsoleModel& screen, int ms, int tone_hz) override;
  void bell(const ConsoleModel& screen) override;

 private:
  bool too_small() const;
  void show_notice(const CONSOLE_SCREEN_BUFFER_INFO& info);
  void hand_back();

  const std::string type_;  // none: the console has no TERM
  void* input_ = nullptr;   // the console's input
  void* output_ = nullptr;  // the operator's screen buffer, active again on the way out
  void* buffer_ = nullptr;  // the editor's own screen buffer
  unsigned long saved_input_mode_ = 0;
  std::deque<int> pending_;  // the scan code after a 0
  std::array<std::uint8_t, kVideoBytes> shown_{};
  bool painted_ = false;  // shown_ is what the buffer holds
  int shown_cursor_x_ = -1;
  int shown_cursor_y_ = -1;
  int shown_cursor_type_ = -1;
};

namespace {

using Code = Status::Code;

// What a process ended by Ctrl-C exits with on Windows.
constexpr UINT kEndedByCtrlC = 0xC000013A;

// Set by the console's control handler, which Windows runs on a thread of
// its own; the event wakes a session waiting for a key or a tone.
std::atomic<bool> g_ending{false};
HANDLE g_ending_event = nullptr;
// Set once the console is handed back, so that a closing window, which ends
// the process when the handler returns, waits for it.
HANDLE g_handed_back_event = nullptr;

BOOL WINAPI on_console_control(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      g_ending = true;
      ::SetEvent(g_ending_event);
      if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) {
        // Windows ends the process as soon as this returns: give the editor
        // a moment to hand the console back first.
        ::WaitForSingleObject(g_handed_back_event, 2000);
      }
      return TRUE;
    default: return FALSE;
  }
}

bool is_modifier(WORD vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS: return true;
    default: return false;
  }
}

// The scan codes of the keys right of the digit row, - and =.
constexpr int kMinusScan = 0x0C;
constexpr int kEqualsScan = 0x0D;

// The PC's cursor shapes as the console's cursor size in percent of a cell.
DWORD cursor_size(int type) { return type == kSolidCursor ? 100 : 25; }

// True when the console window `info` tells of cannot show the screen's rows 1 to 24.
bool window_too_small(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  return columns < kScreenWidth || rows < kFewestRows;
}

// Whether the standard handles `in` and `out` are both the console.
bool both_console(HANDLE in, HANDLE out, DWORD* in_mode) {
  DWORD out_mode = 0;
  return ::GetConsoleMode(in, in_mode) && ::GetConsoleMode(out, &out_mode);
}

}  // namespace

std::deque<int> pc_key_codes(const ConsoleKey& key) {
  if (is_modifier(key.virtual_key)) return {};
  // By the virtual-key code: Wine hands Escape over without its character.
  if (key.virtual_key == VK_ESCAPE) return {27};
  if (key.alt) {
    // The digit row has codes of its own on the PC (Alt+1 is 0, 120 ... Alt+0
    // is 0, 129, Alt+- 0, 130 and Alt+= 0, 131); Alt+letter and the rest give
    // 0 and the key's scan code.
    if (key.virtual_key >= '1' && key.virtual_key <= '9') return {kExtendedKey, 120 + key.virtual_key - '1'};
    if (key.virtual_key == '0') return {kExtendedKey, 129};
    if ((key.scan_code & 0xFF) == kMinusScan) return {kExtendedKey, 130};
    if ((key.scan_code & 0xFF) == kEqualsScan) return {kExtendedKey, 131};
    return {kExtendedKey, key.scan_code & 0xFF};
  }
  if (key.character != 0) {
    const char32_t c = key.character;
    if (c < 0x80) return {static_cast<int>(c)};
    if (std::optional<std::uint8_t> byte = cp437_text_byte(c)) return {*byte};
    return {};  // CP437 cannot hold it: the field could not either
  }
  return {kExtendedKey, key.scan_code & 0xFF};
}

ConsoleCell console_cell(std::uint8_t byte, std::uint8_t attribute) {
  return {static_cast<char16_t>(cp437_glyph(byte)), static_cast<std::uint16_t>(attribute & 0x7F)};
}

std::unique_ptr<TerminalSession::Side> make_terminal_session_side() { return std::make_unique<ConsoleSide>(); }

ConsoleSide::~ConsoleSide() { close(); }

TerminalFitness ConsoleSide::fitness() const {
  DWORD in_mode = 0;
  return both_console(::GetStdHandle(STD_INPUT_HANDLE), ::GetStdHandle(STD_OUTPUT_HANDLE), &in_mode)
             ? TerminalFitness::kUsable
             : TerminalFitness::kNotATerminal;
}

Status ConsoleSide::open() {
  if (buffer_ != nullptr) return Status();
  HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD in_mode = 0;
  if (!both_console(in, out, &in_mode)) {
    return Status::error(Code::kInvalid, "standard input and output are not both the console").about("console");
  }
  if (g_ending_event == nullptr) g_ending_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (g_handed_back_event == nullptr) g_handed_back_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (g_ending_event == nullptr || g_handed_back_event == nullptr ||
      !::SetConsoleCtrlHandler(on_console_control, TRUE)) {
    return windows_status(Code::kCannotOpen, "watch for Ctrl-C", ::GetLastError()).about("console");
  }
  HANDLE buffer = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer == INVALID_HANDLE_VALUE || !::SetConsoleActiveScreenBuffer(buffer)) {
    const DWORD err = ::GetLastError();
    if (buffer != INVALID_HANDLE_VALUE) ::CloseHandle(buffer);
    ::SetConsoleCtrlHandler(on_console_control, FALSE);
    return windows_status(Code::kInvalid, "make a screen buffer of the console", err).about("console");
  }
  input_ = in;
  output_ = out;
  buffer_ = buffer;
  saved_input_mode_ = in_mode;
  // Keys one by one, unechoed; Ctrl-C stays the console's, which calls the
  // handler; size changes come as events; the mouse selects nothing.
  ::SetConsoleMode(in, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  g_ending = false;
  ::ResetEvent(g_ending_event);
  ::ResetEvent(g_handed_back_event);
  painted_ = false;
  pending_.clear();
  return Status();
}

void ConsoleSide::close(const ConsoleModel* final_screen) {
  if (buffer_ == nullptr) return;
  if (final_screen != nullptr && !g_ending) present(*final_screen);
  hand_back();
  if (g_ending) {
    std::fflush(nullptr);
    ::ExitProcess(kEndedByCtrlC);
  }
}

void ConsoleSide::hand_back() {
  ::SetConsoleActiveScreenBuffer(output_);
  ::CloseHandle(buffer_);
  buffer_ = nullptr;
  ::SetConsoleMode(input_, saved_input_mode_);
  ::SetConsoleCtrlHandler(on_console_control, FALSE);
  ::SetEvent(g_handed_back_event);
}

bool ConsoleSide::too_small() const {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return ::GetConsoleScreenBufferInfo(buffer_, &info) && window_too_small(info);
}

void ConsoleSide::show_notice(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  // Worded to fit the window's width, as on a terminal: a wrapped line
  // would push the size onto a row of its own.
  const std::string notice = size_notice("console window", kScreenWidth, kFewestRows, columns, rows);
  const std::wstring text(notice.begin(), notice.end());  // ASCII
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD home{0, 0};
  DWORD done = 0;
  ::FillConsoleOutputCharacterW(buffer_, L' ', cells, home, &done);
  ::FillConsoleOutputAttribute(buffer_, 0x07, cells, home, &done);
  ::WriteConsoleOutputCharacterW(buffer_, text.c_str(), static_cast<DWORD>(text.size()),
                                 COORD{info.srWindow.Left, info.srWindow.Top}, &done);
  CONSOLE_CURSOR_INFO cursor{cursor_size(kNormalCursor), FALSE};
  ::SetConsoleCursorInfo(buffer_, &cursor);
  painted_ = false;  // the cells are repainted whole once the window is large enough
  shown_cursor_type_ = -1;
}

void ConsoleSide::present(const ConsoleModel& screen) {
  if (buffer_ == nullptr) return;
  // The window's size asked once a frame, for the test and the notice alike.
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (::GetConsoleScreenBufferInfo(buffer_, &info) && window_too_small(info)) {
    show_notice(info);
    return;
  }
  const auto video = screen.video();
  if (!painted_ || !std::equal(video.begin(), video.end(), shown_.begin())) {
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(kScreenWidth * kScreenHeight));
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const ConsoleCell cell = console_cell(video[2 * i], video[2 * i + 1]);
      cells[i].Char.UnicodeChar = static_cast<WCHAR>(cell.glyph);
      cells[i].Attributes = cell.attributes;
    }
    // Row 25 lies below a window of 24 rows, out of sight; the cursor never goes there.
    SMALL_RECT region{0, 0, kScreenWidth - 1, kScreenHeight - 1};
    ::WriteConsoleOutputW(buffer_, cells.data(), COORD{kScreenWidth, kScreenHeight}, COORD{0, 0}, &region);
    std::copy(video.begin(), video.end(), shown_.begin());
    painted_ = true;
  }
  if (screen.cursor_type() != shown_cursor_type_) {
    CONSOLE_CURSOR_INFO cursor{cursor_size(screen.cursor_type()), screen.cursor_shown() ? TRUE : FALSE};
    ::SetConsoleCursorInfo(buffer_, &cursor);
    shown_cursor_type_ = screen.cursor_type();
  }
  if (screen.wherex() != shown_cursor_x_ || screen.wherey() != shown_cursor_y_) {
    ::SetConsoleCursorPosition(buffer_,
                               COORD{static_cast<SHORT>(screen.wherex() - 1), static_cast<SHORT>(screen.wherey() - 1)});
    shown_cursor_x_ = screen.wherex();
    shown_cursor_y_ = screen.wherey();
  }
}

int ConsoleSide::read_key(const ConsoleModel& screen) {
  while (!g_ending) {
    if (!pending_.empty()) {
      const int code = pending_.front();
      pending_.pop_front();
      return code;
    }
    present(screen);
    HANDLE waits[] = {input_, g_ending_event};
    if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) continue;
    INPUT_RECORD record;
    DWORD got = 0;
    if (!::ReadConsoleInputW(input_, &record, 1, &got)) {
      g_ending = true;  // the console is gone
      break;
    }
    if (got == 0) continue;
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      painted_ = false;
      continue;
    }
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
    ConsoleKey key;
    key.virtual_key = k.wVirtualKeyCode;
    key.scan_code = k.wVirtualScanCode;
    key.character = static_cast<char16_t>(k.uChar.UnicodeChar);
    const DWORD state = k.dwControlKeyState;
    key.alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0 &&
              (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) == 0;
    const std::deque<int> codes = pc_key_codes(key);
    if (codes.empty()) continue;
    if (too_small()) {
      ::Beep(800, 100);  // the key did nothing while the notice shows
      continue;
    }
    for (WORD i = 0; i < std::max<WORD>(k.wRepeatCount, 1); ++i)
      pending_.insert(pending_.end(), codes.begin(), codes.end());
  }
  return kNoKey;
}

void ConsoleSide::wait(const ConsoleModel& screen, int ms, int tone_hz) {
  present(screen);
  // Beep sounds for the whole wait and returns when it is over; without a
  // speaker it fails at once, and the wait is kept all the same.
  const DWORD start = ::GetTickCount();
  if (tone_hz > 0) ::Beep(static_cast<DWORD>(tone_hz), static_cast<DWORD>(ms));
  const DWORD spent = ::GetTickCount() - start;
  if (spent < static_cast<DWORD>(ms)) ::WaitForSingleObject(g_ending_event, static_cast<DWORD>(ms) - spent);
}

void ConsoleSide::bell(const ConsoleModel&) { ::Beep(800, 100); }

}  // namespace yy
