// The terminal session's calls, the same on every system: each is its
// system's side's (terminal_session_side.h).
#include "terminal/terminal_session.h"

#include "terminal/terminal_session_side.h"

namespace yy {

TerminalSession::TerminalSession() : side_(make_terminal_session_side()) {}
TerminalSession::~TerminalSession() = default;
TerminalFitness TerminalSession::fitness() const { return side_->fitness(); }
const std::string& TerminalSession::type() const { return side_->type(); }
Status TerminalSession::open() { return side_->open(); }
void TerminalSession::close(const ConsoleModel* final_screen) { side_->close(final_screen); }
bool TerminalSession::is_open() const { return side_->is_open(); }
int TerminalSession::read_key(const ConsoleModel& screen) { return side_->read_key(screen); }
void TerminalSession::present(const ConsoleModel& screen) { side_->present(screen); }
void TerminalSession::wait(const ConsoleModel& screen, int ms, int tone_hz) { side_->wait(screen, ms, tone_hz); }
void TerminalSession::bell(const ConsoleModel& screen) { side_->bell(screen); }

}  // namespace yy
