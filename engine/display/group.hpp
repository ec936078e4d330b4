#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/display_object.hpp"

namespace engine {

class Group : public DisplayObject {
public:
  static std::shared_ptr<Group> create() { return std::shared_ptr<Group>(new Group()); }

  // Moves the object into this group, on top (or at index, 0 the bottom).
  void insert(const std::shared_ptr<DisplayObject>& child);
  void insert(std::size_t index, const std::shared_ptr<DisplayObject>& child);
  template <class T>
  std::shared_ptr<T> add(std::shared_ptr<T> child) {
    insert(child);
    return child;
  }
  void removeChild(DisplayObject* child);
  void removeAll();

  std::size_t numChildren() const { return children_.size(); }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  std::shared_ptr<DisplayObject> findByName(const std::string& name) const;  // depth first

  // The mask: only what lies inside this rectangle (group coordinates) is drawn and can be touched.
  struct Clip {
    double x, y, w, h;
  };
  std::optional<Clip> clip;

  double width() const override;
  double height() const override;
  // A group has no size of its own: its anchor does not shift its children.
  Affine localTransform() const override;
  bool hitLocal(Point) const override { return false; }
  Bounds contentBounds() const override;
  void draw(Renderer& r, const Affine& parentToScreen, double parentAlpha) const override;
  bool hidesFrame(const Renderer& r, const Affine& parentToScreen, double parentAlpha) const override;
  bool isGroup() const override { return true; }

  ~Group() override;

protected:
  Group() { anchorX = anchorY = 0; }

private:
  friend class DisplayObject;
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace engine
