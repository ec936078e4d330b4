#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/color.hpp"
#include "engine/display/transform.hpp"

namespace engine {

class Group;
class Renderer;
struct TouchEvent;

// The numeric properties that tweens can drive.
enum class Prop { X, Y, Alpha, XScale, YScale, Rotation, Width, Height };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  double x = 0, y = 0;
  double xScale = 1, yScale = 1;
  double rotation = 0;  // degrees, clockwise
  double alpha = 1;
  double anchorX = 0.5, anchorY = 0.5;
  bool isVisible = true;
  bool isHitTestable = false;  // receive touches even while invisible or transparent
  std::string name;            // the game's myName

  // Returns whether the touch was consumed; an unconsumed touch goes on to what lies beneath.
  std::function<bool(const TouchEvent&)> touch;

  virtual double width() const { return width_; }
  virtual double height() const { return height_; }
  virtual void setSize(double w, double h) {
    width_ = w;
    height_ = h;
  }

  double& prop(Prop p);

  Group* parent() const { return parent_; }
  // Removes the object (and its children, body, listeners and tweens) from the tree.
  void removeSelf();
  bool isRemoved() const { return removed_; }

  void toFront();
  void toBack();

  // Local → parent; the anchor point sits at (x, y).
  virtual Affine localTransform() const;
  // Local → content coordinates, through every parent.
  Affine contentTransform() const;
  Point localToContent(Point p) const { return contentTransform().apply(p); }
  Point contentToLocal(Point p) const;

  // The object's own box in local coordinates (before its transform): origin at the top-left corner.
  virtual bool hitLocal(Point local) const;
  // Axis-aligned box of the object in content coordinates.
  struct Bounds {
    double xMin, yMin, xMax, yMax;
  };
  virtual Bounds contentBounds() const;

  virtual void draw(Renderer& r, const Affine& parentToScreen, double parentAlpha) const = 0;
  // Whether drawing it would write opaque pixels over the whole frame, so that nothing drawn before it shows.
  virtual bool hidesFrame(const Renderer&, const Affine&, double) const { return false; }
  virtual bool isGroup() const { return false; }

protected:
  DisplayObject() = default;
  double width_ = 0, height_ = 0;

private:
  friend class Group;
  void markRemoved();
  Group* parent_ = nullptr;
  bool removed_ = false;
};

// Weak handle: empty once the object has left the tree and nobody draws it.
template <class T>
class Handle {
public:
  Handle() = default;
  Handle(std::shared_ptr<T> p) : ptr_(p) {}
  template <class U>
  Handle(const Handle<U>& o) : ptr_(o.lock()) {}
  std::shared_ptr<T> lock() const {
    auto p = ptr_.lock();
    return p && !p->isRemoved() ? p : nullptr;
  }
  T* get() const { return lock().get(); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  void reset() { ptr_.reset(); }
  // Removes the object if it is still there; removing something gone does nothing.
  void remove() {
    if (auto p = lock()) p->removeSelf();
    ptr_.reset();
  }

private:
  std::weak_ptr<T> ptr_;
};

}  // namespace engine
