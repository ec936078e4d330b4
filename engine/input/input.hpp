#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/display/group.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase p);

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;            // content coordinates
  double xStart = 0, yStart = 0;  // where the touch began
  int id = 0;                     // the mouse is touch 0
  Handle<DisplayObject> target;   // the object the event is delivered to
};

enum class KeyPhase { Down, Up };
const char* phaseName(KeyPhase p);

struct KeyEvent {
  std::string keyName;
  KeyPhase phase = KeyPhase::Down;
};

// The phone's back key, or Escape on a keyboard.
bool isBackKey(const std::string& keyName);

// Delivers touches to the display tree and keys to the key listeners.
class Input {
public:
  // Roots searched from the top down: the system layer first, then the stage.
  void setRoots(std::vector<Group*> topFirst) { roots_ = std::move(topFirst); }

  void touch(TouchPhase phase, double x, double y, int id = 0);
  void key(const std::string& name, KeyPhase phase);

  // The object that gets every later event of this touch; null lets go.
  void setFocus(const std::shared_ptr<DisplayObject>& object, int touchId);
  void releaseFocus(int touchId) { setFocus(nullptr, touchId); }
  bool hasFocus(int touchId) const;
  // The object also hears how this touch ends (its ended or cancelled event), wherever that happens.
  void followToEnd(const std::shared_ptr<DisplayObject>& object, int touchId);

  void setMultitouch(bool on) { multitouch_ = on; }
  bool multitouch() const { return multitouch_; }

  // While set, new touches are ignored (a scene transition runs).
  void setBlocked(bool blocked) { blocked_ = blocked; }
  // New touches only reach this group's subtree (and anything drawn above it); nothing below.
  void pushModal(const std::shared_ptr<Group>& layer);
  void popModal(const Group* layer);

  // Listeners hear keys in the order they were added, until one consumes the key; they stay for the run.
  using KeyListener = std::function<bool(const KeyEvent&)>;
  void addKeyListener(KeyListener fn);

private:
  struct Active {
    double xStart, yStart;
    std::weak_ptr<DisplayObject> focus;
    bool hadFocus = false;
    // Began under a modal layer that has gone since: still delivered, like any touch that began before.
    std::weak_ptr<Group> modal;
    std::vector<std::weak_ptr<DisplayObject>> followers;
  };
  // Returns the objects whose listener it ran.
  std::vector<const DisplayObject*> deliver(TouchEvent ev, const Active& a);
  // A copy of the followers: one may follow another touch as it hears this one end.
  void tellFollowers(TouchEvent ev, std::vector<std::weak_ptr<DisplayObject>> followers,
                     const std::vector<const DisplayObject*>& reached);
  std::vector<std::weak_ptr<DisplayObject>> hitList(double x, double y, const Group* modal) const;

  std::vector<Group*> roots_;
  std::map<int, Active> active_;
  std::vector<std::weak_ptr<Group>> modal_;
  bool multitouch_ = false;
  bool blocked_ = false;
  std::vector<KeyListener> keyListeners_;
};

}  // namespace engine
