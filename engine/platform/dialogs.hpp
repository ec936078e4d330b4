#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/system_font.hpp"

namespace engine {

// A labelled button of the engine's own screens: a click is a touch that ends inside it.
// Its label is fitted into it; the rectangle is returned so callers can name and place it.
std::shared_ptr<Rect> newSystemButton(Display& display, Input& input, Group& parent, const std::string& label,
                                      double x, double y, double w, double h, std::function<void()> onClick);

// Alert dialogs drawn by the engine above every scene. While one is open it takes every new touch.
// A second alert asked for while one is open waits behind it, so that every caller gets its answer.
class Dialogs {
public:
  // index counts the buttons from 1, as the game does.
  using Callback = std::function<void(int index)>;

  struct Alert {
    std::string title, message;
    std::vector<std::string> buttons;
    Callback onComplete;
  };

  Dialogs(Display& display, Input& input, double contentWidth, double contentHeight);
  ~Dialogs();
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // One to three buttons: none gives a single "OK", more than three keeps the first three.
  void showAlert(std::string title, std::string message, std::vector<std::string> buttons, Callback onComplete);

  bool isOpen() const { return open_.has_value(); }
  // The dialog on screen, or null.
  const Alert* openAlert() const { return open_ ? &*open_ : nullptr; }
  std::size_t queued() const { return queue_.size(); }

  // Clicks button `index` of the open dialog; false when none is open or it has no such button.
  bool answer(int index);
  // The back key, released, answers the open dialog with its last button, the one that declines ("No", or a
  // lone "OK"), as a phone's dialog takes the key for itself; true when it did.
  bool onKey(const KeyEvent& key);

private:
  void open(Alert alert);

  Display& display_;
  Input& input_;
  double width_, height_;
  std::optional<Alert> open_;
  Handle<Group> layer_;
  std::deque<Alert> queue_;
};

}  // namespace engine
