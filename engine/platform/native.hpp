#pragma once
#include <string>
#include <vector>

namespace engine {

// What the game asks of the operating system: addresses opened in the browser or store, and the end of the app.
class Native {
public:
  // A headless run opens nothing: it only notes each address.
  explicit Native(bool headless) : headless_(headless) {}

  void openURL(const std::string& url);
  // Every address asked for, in order, also in a window.
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }

  // The app asks to be closed: the runtime ends its loop normally.
  void requestExit() { exitRequested_ = true; }
  bool exitRequested() const { return exitRequested_; }

  // Ends the process at once, with what was written to stdout and stderr flushed.
  [[noreturn]] void exitNow(int code);

  // A desktop window has no status bar.
  void hideStatusBar() {}

private:
  bool headless_;
  bool exitRequested_ = false;
  std::vector<std::string> openedURLs_;
};

}  // namespace engine
