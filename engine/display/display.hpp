#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.hpp"
#include "engine/display/resources.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/sprite.hpp"

namespace engine {

// The display of one run: the stage the game draws on, a system layer above it (banner, dialogs),
// and the loaded resources. Objects are made through it so that they land in a tree at once.
class Display {
public:
  explicit Display(Resources& resources);

  Resources& resources() { return resources_; }
  // Everything the game makes; scene views sit at its bottom, in the scene layer.
  Group& stage() { return *stage_; }
  Group& sceneLayer() { return *sceneLayer_; }
  // Drawn above the stage: what the engine itself shows (ads banner, dialogs).
  Group& systemLayer() { return *system_; }

  std::shared_ptr<Group> newGroup(Group* parent = nullptr);
  // At the given size, or at the image's natural size.
  std::shared_ptr<Image> newImage(Group* parent, const std::string& file, double w, double h);
  std::shared_ptr<Image> newImage(Group* parent, const std::string& file);
  // Centre at (x, y).
  std::shared_ptr<Rect> newRect(Group* parent, double x, double y, double w, double h);
  std::shared_ptr<Circle> newCircle(Group* parent, double x, double y, double radius);
  std::shared_ptr<Line> newLine(Group* parent, double x1, double y1, double x2, double y2);
  std::shared_ptr<Text> newText(Group* parent, const std::string& text, double x, double y, const std::string& font,
                                double size);
  std::shared_ptr<ImageSheet> newImageSheet(const std::string& file, SheetData data);
  std::shared_ptr<Sprite> newSprite(Group* parent, std::shared_ptr<ImageSheet> sheet, std::vector<Sequence> sequences);

  // Advances every playing sprite in the tree.
  void animateSprites(double nowMs);

  // The whole drawing: stage, then the system layer, through the content-to-pixel map.
  void draw(Renderer& r, const Affine& contentToPixels);
  // What the coming frames will draw of the scenes, made ready ahead (Renderer::prepare), each scene as it looks once
  // shown: while they change, a scene coming in is still faded out, or off the screen.
  void prepareScenes(Renderer& r, const Affine& contentToPixels);

private:
  template <class T>
  std::shared_ptr<T> place(Group* parent, std::shared_ptr<T> obj) {
    (parent ? *parent : *stage_).insert(obj);
    return obj;
  }
  Resources& resources_;
  std::shared_ptr<Group> stage_, sceneLayer_, system_;
};

// A convenient way to give a group's objects a name and find them later.
std::shared_ptr<DisplayObject> findByName(Group& root, const std::string& name);

}  // namespace engine
