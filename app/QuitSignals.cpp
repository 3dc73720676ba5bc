#include "app/QuitSignals.h"

namespace hs::app {
namespace {

volatile std::sig_atomic_t gReceived = 0;

extern "C" void OnQuitSignal(int) {
  gReceived = 1;
}

}  // namespace

QuitSignals::QuitSignals() {
  gReceived = 0;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the second of a kind is the default again. SA_RESTART: a blocking call
  // interrupted by the first carries on, and the frame loop notices the flag.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGTERM, &action, &previousTerm_);
  sigaction(SIGINT, &action, &previousInt_);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGTERM, &previousTerm_, nullptr);
  sigaction(SIGINT, &previousInt_, nullptr);
}

bool QuitSignals::received() {
  return gReceived != 0;
}

}  // namespace hs::app
