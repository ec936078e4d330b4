#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/display/image_fill.hpp"
#include "engine/display/still_layer.hpp"
#include "engine/display/texture.hpp"

namespace engine {

class Image : public DisplayObject {
public:
  static std::shared_ptr<Image> create(TexturePtr tex, double w, double h);
  const Texture& texture() const { return *texture_; }
  void draw(Renderer& r, const Affine& parentToScreen, double parentAlpha) const override;
  bool hidesFrame(const Renderer& r, const Affine& parentToScreen, double parentAlpha) const override;
  Color tint{1, 1, 1, 1};

private:
  Image() = default;
  TexturePtr texture_;
};

class Rect : public DisplayObject {
public:
  static std::shared_ptr<Rect> create(double w, double h);
  Color fill{1, 1, 1, 1};
  std::optional<ImageFill> imageFill;
  double strokeWidth = 0;
  Color stroke{0, 0, 0, 1};
  void draw(Renderer& r, const Affine& parentToScreen, double parentAlpha) const override;
  bool hidesFrame(const Renderer& r, const Affine& parentToScreen, double parentAlpha) const override;

private:
  Rect() = default;
  // Mutable because the const draw() updates what the layer remembers from frame to frame.
  mutable StillLayer layer_;
};

class Circle : public DisplayObject {
public:
  static std::shared_ptr<Circle> create(double radius);
  // Derived from the width, so resizing the object changes the circle.
  double radius() const { return width() / 2; }
  Color fill{1, 1, 1, 1};
  double strokeWidth = 0;
  Color stroke{0, 0, 0, 1};
  // Tests the round shape, without the part of the stroke outside the radius.
  bool hitLocal(Point p) const override;
  void draw(Renderer& r, const Affine& parentToScreen, double parentAlpha) const override;

private:
  Circle() = default;
};

// A polyline through points given relative to its first point, which is its position.
class Line : public DisplayObject {
public:
  static std::shared_ptr<Line> create(Point from, Point to);
  void append(Point p);
  double strokeWidth = 1;
  Color stroke{1, 1, 1, 1};
  const std::vector<Point>& points() const { return points_; }
  Affine localTransform() const override;
  bool hitLocal(Point) const override { return false; }
  void draw(Renderer& r, const Affine& parentToScreen, double parentAlpha) const override;

private:
  Line() = default;
  std::vector<Point> points_;  // relative to the first
};

class Resources;

class Text : public DisplayObject {
public:
  static std::shared_ptr<Text> create(Resources& res, std::string content, std::string font, double size);
  const std::string& text() const { return content_; }
  void setText(std::string content);
  const std::string& font() const { return font_; }
  Color color{1, 1, 1, 1};
  void draw(Renderer& r, const Affine& parentToScreen, double parentAlpha) const override;

private:
  Text() = default;
  void measure();
  // Not owned: it must outlive the text, which uses it for measuring and drawing.
  Resources* res_ = nullptr;
  std::string content_, font_;
  double size_ = 20;
};

}  // namespace engine
