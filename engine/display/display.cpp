#include "engine/display/display.hpp"

#include "engine/display/renderer.hpp"

namespace engine {

Display::Display(Resources& resources)
    : resources_(resources), stage_(Group::create()), sceneLayer_(Group::create()), system_(Group::create()) {
  // Inserted first, so the scenes lie beneath whatever is added to the stage later. The system
  // layer is not inserted here: it is a root of its own.
  stage_->insert(sceneLayer_);
  stage_->name = "stage";
  sceneLayer_->name = "scenes";
  system_->name = "system";
}

std::shared_ptr<Group> Display::newGroup(Group* parent) { return place(parent, Group::create()); }

std::shared_ptr<Image> Display::newImage(Group* parent, const std::string& file, double w, double h) {
  return place(parent, Image::create(resources_.image(file), w, h));
}

std::shared_ptr<Image> Display::newImage(Group* parent, const std::string& file) {
  // One lookup serves both the picture and its size.
  auto tex = resources_.image(file);
  return place(parent, Image::create(tex, tex->width, tex->height));
}

std::shared_ptr<Rect> Display::newRect(Group* parent, double x, double y, double w, double h) {
  auto r = Rect::create(w, h);
  // The position is set before the insert, so the object enters the tree already in place.
  r->x = x;
  r->y = y;
  return place(parent, r);
}

std::shared_ptr<Circle> Display::newCircle(Group* parent, double x, double y, double radius) {
  auto c = Circle::create(radius);
  c->x = x;
  c->y = y;
  return place(parent, c);
}

std::shared_ptr<Line> Display::newLine(Group* parent, double x1, double y1, double x2, double y2) {
  return place(parent, Line::create({x1, y1}, {x2, y2}));
}

std::shared_ptr<Text> Display::newText(Group* parent, const std::string& text, double x, double y,
                                       const std::string& font, double size) {
  auto t = Text::create(resources_, text, font, size);
  t->x = x;
  t->y = y;
  return place(parent, t);
}

// A sheet is not a display object and joins no tree; it is shared by pointer, so several sprites
// can use the same one.
std::shared_ptr<ImageSheet> Display::newImageSheet(const std::string& file, SheetData data) {
  return std::make_shared<ImageSheet>(resources_.image(file), std::move(data));
}

std::shared_ptr<Sprite> Display::newSprite(Group* parent, std::shared_ptr<ImageSheet> sheet,
                                           std::vector<Sequence> sequences) {
  return place(parent, Sprite::create(std::move(sheet), std::move(sequences)));
}

namespace {
// Depth first. isGroup() is what makes the static_cast valid, so only a Group may return true from
// it. Visibility is not checked: sprites in hidden groups are animated too.
void animateTree(const Group& g, double nowMs) {
  for (const auto& c : g.children()) {
    if (c->isGroup())
      animateTree(static_cast<const Group&>(*c), nowMs);
    else if (auto* s = dynamic_cast<Sprite*>(c.get()))
      s->animate(nowMs);
  }
}
}  // namespace

void Display::animateSprites(double nowMs) {
  animateTree(*stage_, nowMs);
  animateTree(*system_, nowMs);
}

void Display::draw(Renderer& r, const Affine& contentToPixels) {
  if (!r.drawsInSoftware() || !system_->hidesFrame(r, contentToPixels, 1.0)) stage_->draw(r, contentToPixels, 1.0);
  system_->draw(r, contentToPixels, 1.0);
}

void Display::prepareScenes(Renderer& r, const Affine& contentToPixels) {
  const Affine layer = contentToPixels * stage_->localTransform() * sceneLayer_->localTransform();
  r.prepare([&] {
    for (const auto& view : sceneLayer_->children()) {
      if (!view->isVisible || !view->isGroup()) continue;
      const Affine m = layer * view->localTransform();
      for (const auto& c : static_cast<const Group&>(*view).children()) c->draw(r, m, 1.0);
    }
  });
}

std::shared_ptr<DisplayObject> findByName(Group& root, const std::string& name) { return root.findByName(name); }

}  // namespace engine
