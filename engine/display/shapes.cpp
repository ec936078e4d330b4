#include "engine/display/shapes.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/renderer.hpp"
#include "engine/display/resources.hpp"

namespace engine {

namespace {
// Clamps before multiplying, so the fade acts on the clamped alpha: 0.5 faded by 0.5 gives 0.25.
Color faded(Color c, double alpha) {
  Color k = c.clamped();
  k.a *= alpha;
  return k;
}
// A hidden object yields 0, which the draws treat the same as fully faded.
double effectiveAlpha(const DisplayObject& o, double parentAlpha) {
  return o.isVisible ? parentAlpha * Color::clamp(o.alpha) : 0.0;
}
}  // namespace

std::shared_ptr<Image> Image::create(TexturePtr tex, double w, double h) {
  auto img = std::shared_ptr<Image>(new Image());
  img->texture_ = std::move(tex);
  img->setSize(w, h);
  return img;
}

void Image::draw(Renderer& r, const Affine& p, double parentAlpha) const {
  const double a = effectiveAlpha(*this, parentAlpha);
  if (a <= 0) return;
  r.drawTexture(p * localTransform(), 0, 0, width(), height(), *texture_, 0, 0, 1, 1, faded(tint, a));
}

bool Image::hidesFrame(const Renderer& r, const Affine& p, double parentAlpha) const {
  return effectiveAlpha(*this, parentAlpha) >= 1 && tint.a >= 1 && !texture_->placeholder && texture_->opaque() &&
         r.coversFrame(p * localTransform(), {0, 0, width(), height()});
}

std::shared_ptr<Rect> Rect::create(double w, double h) {
  auto rect = std::shared_ptr<Rect>(new Rect());
  rect->setSize(w, h);
  return rect;
}

void Rect::draw(Renderer& r, const Affine& p, double parentAlpha) const {
  const double a = effectiveAlpha(*this, parentAlpha);
  if (a <= 0) return;
  const Affine m = p * localTransform();
  const double w = width(), h = height();
  const Color fillColor = faded(fill, a), strokeColor = faded(stroke, a);
  // A stroke smooths the outline; the fill's edge runs hard down its middle.
  const bool stroked = strokeWidth > 0 && strokeColor.a > 0;
  const auto drawIt = [&] {
    if (imageFill && imageFill->texture)
      drawImageFill(r, m, w, h, *imageFill, fillColor, !stroked);
    else
      r.fillRect(m, 0, 0, w, h, fillColor, stroked ? SmoothEdges::none() : SmoothEdges{});
    r.strokeRect(m, 0, 0, w, h, strokeWidth, strokeColor);
  };
  if (!r.drawsInSoftware()) {  // no layer; and what is made ready waits for no image to decode
    drawIt();
    return;
  }
  const bool image = imageFill && imageFill->texture;
  const bool opaqueFill = image ? imageFill->texture->opaque() && fillColor.r == 1 && fillColor.g == 1 && fillColor.b == 1 &&
                                      fillColor.a == 1
                                : fillColor.a == 1;
  const bool opaque = opaqueFill && (strokeWidth <= 0 || strokeColor.a == 1);
  std::vector<double> state{w, h, fillColor.r, fillColor.g, fillColor.b, fillColor.a, strokeWidth, strokeColor.r,
                            strokeColor.g, strokeColor.b, strokeColor.a};
  if (image)
    state.insert(state.end(), {static_cast<double>(imageFill->texture->id), imageFill->scaleX, imageFill->scaleY,
                               imageFill->x, imageFill->y});
  const double s = std::max(0.0, strokeWidth) / 2;
  if (!layer_.draw(r, m, -s, -s, w + s, h + s, opaque, std::move(state), drawIt)) drawIt();
}

bool Rect::hidesFrame(const Renderer& r, const Affine& p, double parentAlpha) const {
  const bool opaqueFill = imageFill ? imageFill->texture && imageFill->texture->opaque() && fill.a >= 1 : fill.a >= 1;
  return effectiveAlpha(*this, parentAlpha) >= 1 && opaqueFill && r.coversFrame(p * localTransform(), {0, 0, width(), height()});
}

std::shared_ptr<Circle> Circle::create(double radius) {
  auto c = std::shared_ptr<Circle>(new Circle());
  c->setSize(radius * 2, radius * 2);
  return c;
}

// The local origin is the box's corner, so the centre is (rad, rad). With radius 10, (20, 10) is
// exactly on the edge and hits, while (0, 0) is about 14.1 away and misses.
bool Circle::hitLocal(Point p) const {
  const double rad = radius();
  return std::hypot(p.x - rad, p.y - rad) <= rad;
}

void Circle::draw(Renderer& r, const Affine& p, double parentAlpha) const {
  const double a = effectiveAlpha(*this, parentAlpha);
  if (a <= 0) return;
  const Affine m = p * localTransform();
  const double rad = radius();
  constexpr int kSegments = 48;
  auto ring = [&](double radius) {
    std::vector<Point> pts;
    for (int i = 0; i < kSegments; ++i) {
      const double t = 2 * M_PI * i / kSegments;
      pts.push_back({rad + radius * std::cos(t), rad + radius * std::sin(t)});
    }
    return pts;
  };
  const Color strokeColor = faded(stroke, a);
  // As a rectangle's: a stroke smooths the outline, over the fill's hard edge.
  const bool stroked = strokeWidth > 0 && strokeColor.a > 0;
  r.fillPolygon(m, ring(rad), faded(fill, a), stroked ? SmoothEdges::none() : SmoothEdges{});
  if (stroked) {
    const auto outer = ring(rad + strokeWidth / 2), inner = ring(std::max(0.0, rad - strokeWidth / 2));
    // The outer and inner arcs smooth, the joints between the pieces hard.
    const SmoothEdges arcs = SmoothEdges::where({true, false, true, false});
    for (int i = 0; i < kSegments; ++i) {
      const int n = (i + 1) % kSegments;
      const Point quad[4] = {outer[i], outer[n], inner[n], inner[i]};
      r.fillPolygon(m, quad, strokeColor, arcs);
    }
  }
}

std::shared_ptr<Line> Line::create(Point from, Point to) {
  auto l = std::shared_ptr<Line>(new Line());
  l->x = from.x;
  l->y = from.y;
  // From (10, 20) to (30, 50) the position is (10, 20) and the points are (0, 0) and (20, 30).
  l->points_ = {{0, 0}, {to.x - from.x, to.y - from.y}};
  return l;
}

void Line::append(Point p) { points_.push_back({p.x - x, p.y - y}); }

// Scales first, then rotates, then moves, so the first point, at the local origin, stays on (x, y)
// whatever the rotation or scale.
Affine Line::localTransform() const {
  return Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(xScale, yScale);
}

void Line::draw(Renderer& r, const Affine& p, double parentAlpha) const {
  const double a = effectiveAlpha(*this, parentAlpha);
  if (a <= 0) return;
  const Affine m = p * localTransform();
  // Starts at the second point, so fewer than two points draw nothing.
  for (std::size_t i = 1; i < points_.size(); ++i) r.drawSegment(m, points_[i - 1], points_[i], strokeWidth, faded(stroke, a));
}

std::shared_ptr<Text> Text::create(Resources& res, std::string content, std::string font, double size) {
  auto t = std::shared_ptr<Text>(new Text());
  t->res_ = &res;
  t->content_ = std::move(content);
  t->font_ = std::move(font);
  t->size_ = size;
  // Needs the resources, font, size and content already in place.
  t->measure();
  return t;
}

void Text::setText(std::string content) {
  if (content == content_) return;
  content_ = std::move(content);
  measure();
}

void Text::measure() {
  const auto [w, h] = res_->measure(font_, size_, content_);
  setSize(w, h);
}

void Text::draw(Renderer& r, const Affine& p, double parentAlpha) const {
  const double a = effectiveAlpha(*this, parentAlpha);
  if (a <= 0 || content_.empty()) return;
  const TexturePtr tex = res_->text(font_, size_, content_);
  if (!tex->surface() && !tex->pixels()) return;  // an empty or unrenderable text
  r.drawTexture(p * localTransform(), 0, 0, width(), height(), *tex, 0, 0, 1, 1, faded(color, a));
}

}  // namespace engine
