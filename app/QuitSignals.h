#pragma once
// SIGTERM and SIGINT end a run the way the window's close button does: the frame loop sees the
// request, the quit hooks run and the saves are written. While a QuitSignals lives the two
// signals only set a flag; the handlers before it come back when it goes.
//
// A second signal of the same kind after the first gets the default action, so a run that
// no longer reaches its frame loop can still be stopped from the terminal.
#include <csignal>

namespace hs::app {

class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // True once either signal has arrived since this watch began.
  static bool received();

 private:
  struct sigaction previousTerm_ {};
  struct sigaction previousInt_ {};
};

}  // namespace hs::app
