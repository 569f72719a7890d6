#include "base/signal_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace yy {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A run writes at most a display file's and the scratch file's new versions at once.
constexpr int kSlots = 8;

struct Slot {
  volatile sig_atomic_t used;
  char path[PATH_MAX];
};
Slot slots[kSlots];

extern "C" void remove_and_reraise(int sig) {
  for (Slot& slot : slots) {
    if (slot.used) ::unlink(slot.path);
  }
  // SA_RESETHAND gave the signal back its default action: raised again, it
  // ends the process once this handler returns.
  ::raise(sig);
}

// Called while the signals are held (remove_on_signal's callers hold
// them): the handler takes each signal's place in one call, and where the
// signal was ignored or handled the old action is put back before any
// instance of it can arrive. Put back as ignored, one that came meanwhile is
// dropped, as the system drops an ignored signal.
void install_once() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = remove_and_reraise;
  sigemptyset(&action.sa_mask);
  for (int other : kSignals) sigaddset(&action.sa_mask, other);
  action.sa_flags = SA_RESETHAND;
  for (int sig : kSignals) {
    struct sigaction before {};
    if (::sigaction(sig, &action, &before) != 0) continue;
    if ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL) ::sigaction(sig, &before, nullptr);
  }
}

}  // namespace

int remove_on_signal(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  install_once();
  for (int i = 0; i < kSlots; ++i) {
    if (slots[i].used) continue;
    // The handler reads a slot only once it is marked used, and the whole
    // path is in it before: no signal needs holding for that.
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_release);
    slots[i].used = 1;
    return i;
  }
  return -1;
}

struct SignalsHeld::Saved {
  sigset_t mask;
};

SignalsHeld::SignalsHeld() : saved_(std::make_unique<Saved>()) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kSignals) sigaddset(&set, sig);
  ::sigprocmask(SIG_BLOCK, &set, &saved_->mask);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &saved_->mask, nullptr); }

void keep_on_signal(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  slots[slot].used = 0;  // one write, which a handler sees whole
}

}  // namespace yy
