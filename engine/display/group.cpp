#include "engine/display/group.hpp"

#include <algorithm>

#include "engine/display/renderer.hpp"

namespace engine {

Affine Group::localTransform() const {
  return Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(xScale, yScale);
}

Group::~Group() {
  // Children held elsewhere can outlive the group, and their plain parent pointer must not dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const std::shared_ptr<DisplayObject>& child) { insert(children_.size(), child); }

void Group::insert(std::size_t index, const std::shared_ptr<DisplayObject>& child) {
  if (!child || child.get() == this) return;
  auto keep = child;
  if (child->parent_) {
    auto& v = child->parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), child), v.end());
  }
  child->parent_ = this;
  // Limited after the unlinking, which may have shortened this same list: moving the bottom of
  // three children to index 3 finds two left and puts it at 2, the top.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
}

void Group::removeChild(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  auto keep = *it;  // destroy after the vector is consistent again
  children_.erase(it);
  // Cleared first, so that removeSelf() below finds no parent and does not come back here. When
  // the call came from removeSelf(), the child is already marked and that step is skipped.
  keep->parent_ = nullptr;
  if (!keep->isRemoved()) keep->removeSelf();
}

void Group::removeAll() {
  while (!children_.empty()) children_.back()->removeSelf();
}

// A child is checked before its own descendants, and lower children before higher ones; the first
// match wins. The group's own name is not compared.
std::shared_ptr<DisplayObject> Group::findByName(const std::string& n) const {
  for (const auto& c : children_) {
    if (c->name == n) return c;
    if (c->isGroup())
      if (auto found = static_cast<const Group&>(*c).findByName(n)) return found;
  }
  return nullptr;
}

DisplayObject::Bounds Group::contentBounds() const {
  bool any = false;
  Bounds b{0, 0, 0, 0};
  for (const auto& c : children_) {
    const Bounds cb = c->contentBounds();
    // The first child's box replaces the zeros, which would otherwise pull the origin into the
    // result.
    if (!any) {
      b = cb;
      any = true;
      continue;
    }
    b.xMin = std::min(b.xMin, cb.xMin);
    b.yMin = std::min(b.yMin, cb.yMin);
    b.xMax = std::max(b.xMax, cb.xMax);
    b.yMax = std::max(b.yMax, cb.yMax);
  }
  // With no children the box shrinks to the group's origin, and a parent group still counts that
  // point in its own bounds.
  if (!any) {
    const Point o = localToContent({0, 0});
    return {o.x, o.y, o.x, o.y};
  }
  return b;
}

// A group's size is that of its content, measured in its parent's units.
double Group::width() const {
  if (children_.empty()) return 0;
  const Bounds b = contentBounds();
  double s = 1;
  // Bounds are in content units, so the scales of the groups above are divided out: 300 units
  // under parents scaled 2 and 1.5 give 100. The group's own scale stays in the result.
  for (const Group* p = parent(); p; p = p->parent()) s *= p->xScale;
  return (b.xMax - b.xMin) / (s == 0 ? 1 : s);
}

double Group::height() const {
  if (children_.empty()) return 0;
  const Bounds b = contentBounds();
  double s = 1;
  for (const Group* p = parent(); p; p = p->parent()) s *= p->yScale;
  // A zero scale above would divide by zero, so the height is then left undivided.
  return (b.yMax - b.yMin) / (s == 0 ? 1 : s);
}

void Group::draw(Renderer& r, const Affine& parentToScreen, double parentAlpha) const {
  if (!isVisible) return;
  const double a = parentAlpha * Color::clamp(alpha);
  if (a <= 0) return;
  const Affine m = parentToScreen * localTransform();
  if (clip) r.pushClip(m, clip->x, clip->y, clip->w, clip->h);
  // What lies under a child that hides the whole frame (a scene's background, a full-screen card) is not drawn.
  auto from = children_.begin();
  if (r.drawsInSoftware() && !clip)
    for (auto c = children_.end(); c != children_.begin();)
      if ((*--c)->hidesFrame(r, m, a)) {
        from = c;
        break;
      }
  // Children may remove objects while we draw only through callbacks, which never run during a draw.
  for (auto c = from; c != children_.end(); ++c) (*c)->draw(r, m, a);
  if (clip) r.popClip();
}

bool Group::hidesFrame(const Renderer& r, const Affine& parentToScreen, double parentAlpha) const {
  if (!isVisible || clip || parentAlpha * Color::clamp(alpha) < 1) return false;
  const Affine m = parentToScreen * localTransform();
  return std::any_of(children_.begin(), children_.end(), [&](const auto& c) { return c->hidesFrame(r, m, 1); });
}

}  // namespace engine
