/*
 * Holds what display objects have in common: property access for tweens, removal, stacking order
 * and the mapping between local and content coordinates. The parent owns its children through
 * shared pointers, while a child points back with a plain pointer, so both sides have to be
 * changed together. Positions are mapped by multiplying the transforms from the object up to its
 * root.
 */
#include "engine/display/display_object.hpp"

#include <algorithm>
#include <limits>

#include "engine/display/group.hpp"

namespace engine {

DisplayObject::~DisplayObject() = default;

double& DisplayObject::prop(Prop p) {
  switch (p) {
    case Prop::X: return x;
    case Prop::Y: return y;
    case Prop::Alpha: return alpha;
    case Prop::XScale: return xScale;
    case Prop::YScale: return yScale;
    case Prop::Rotation: return rotation;
    // Width and Height reach the stored fields directly, past setSize(); a class that overrides
    // width(), as Group does, need not show the change.
    case Prop::Width: return width_;
    case Prop::Height: return height_;
  }
  return x;
}

void DisplayObject::markRemoved() {
  removed_ = true;
  touch = nullptr;
}

void DisplayObject::removeSelf() {
  if (removed_) return;
  auto keep = shared_from_this();  // stay alive until the unlinking is done
  // Marked before the unlinking: removeChild() calls removeSelf() on an unmarked child, and the
  // mark stops the two from calling each other again.
  markRemoved();
  if (isGroup()) {
    // Children go with their group: their handles empty at once.
    std::vector<DisplayObject*> stack{this};
    while (!stack.empty()) {
      auto* g = static_cast<Group*>(stack.back());
      stack.pop_back();
      for (auto& c : g->children_) {
        c->markRemoved();
        if (c->isGroup()) stack.push_back(c.get());
      }
    }
  }
  if (parent_) parent_->removeChild(this);
}

void DisplayObject::toFront() {
  if (!parent_) return;
  // The erase drops the parent's reference, so this one keeps the object alive until it is put
  // back. The end of the list is drawn last, which is on top.
  auto self = shared_from_this();
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), self));
  v.push_back(self);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  auto self = shared_from_this();
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), self));
  v.insert(v.begin(), self);
}

Affine DisplayObject::localTransform() const {
  // Applied from right to left: anchor shift, scale, rotation, position. For a 100 by 40 object at
  // (200, 100) with centred anchor, scale 2 and no rotation, the corner (0, 0) goes to (-50, -20),
  // then (-100, -40), then (100, 60).
  return Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(xScale, yScale) *
         Affine::translate(-anchorX * width(), -anchorY * height());
}

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  for (const Group* p = parent_; p; p = p->parent()) m = p->localTransform() * m;
  return m;
}

Point DisplayObject::contentToLocal(Point p) const {
  const Affine m = contentTransform();
  // A zero scale cannot be undone. Comparisons with NaN are false, so hitLocal() then reports a
  // miss.
  if (!m.invertible()) return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  return m.inverse().apply(p);
}

// Edges count as inside on all four sides.
bool DisplayObject::hitLocal(Point p) const { return p.x >= 0 && p.y >= 0 && p.x <= width() && p.y <= height(); }

DisplayObject::Bounds DisplayObject::contentBounds() const {
  const Affine m = contentTransform();
  // Rotation can make any corner the outermost, so all four are mapped.
  const Point corners[4] = {m.apply({0, 0}), m.apply({width(), 0}), m.apply({0, height()}), m.apply({width(), height()})};
  // Starts from a real corner, because zeros would stretch the box to the origin.
  Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Point& c : corners) {
    b.xMin = std::min(b.xMin, c.x);
    b.yMin = std::min(b.yMin, c.y);
    b.xMax = std::max(b.xMax, c.x);
    b.yMax = std::max(b.yMax, c.y);
  }
  return b;
}

}  // namespace engine
