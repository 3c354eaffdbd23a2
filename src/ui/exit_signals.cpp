// Exit signals handed from the signal handler to the event loop through a socket pair.
#include "ui/exit_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <string>

#include "commands/auto_save.h"
#include "model/state/log.h"

namespace {

// The handler may do nothing but write to a descriptor it can reach without the program's state.
int SignalSocket[2] = {-1, -1};

void OnExitSignal(int number) {
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t written = write(SignalSocket[1], &byte, 1);
}

}  // namespace

void CatchExitSignals() {
  if (SignalSocket[0] >= 0) return;
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalSocket) != 0) {
    Log("Err:Exit signals not caught, no socket pair");
    return;
  }
  auto* notifier = new QSocketNotifier(SignalSocket[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
    unsigned char number = 0;
    if (read(SignalSocket[0], &number, 1) != 1) return;
    Log("Sys:Signal " + std::to_string(number) + ", unsaved work kept for recovery");
    AutoSaveForExit();
    QApplication::exit(128 + number);
  });
  struct sigaction action{};
  action.sa_handler = OnExitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}
