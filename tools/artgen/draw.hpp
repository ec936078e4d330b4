#pragma once
#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

// The small drawing kit every picture is made with: colours, paths, fills, text.
namespace artgen {

struct Rgb {
  double r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb hex(std::uint32_t v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t);
Rgb darker(Rgb c, double amount);
Rgb lighter(Rgb c, double amount);
// Drained of colour and lightened: the look of what cannot be used.
Rgb faded(Rgb c);

struct SurfaceClose {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextClose {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceClose>;
using Context = std::unique_ptr<cairo_t, ContextClose>;

Surface makeSurface(int pixelWidth, int pixelHeight);
Context makeContext(const Surface& surface);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void setVerticalGradient(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom);

// Paths are added to the current path.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
void heart(cairo_t* cr, double cx, double cy, double size);
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);

// Fill the current path, then draw its outline; the path is used up.
void fillOutlined(cairo_t* cr, Rgb fill, double lineWidth, Rgb line);
void fill(cairo_t* cr, Rgb c, double alpha = 1.0);
void stroke(cairo_t* cr, Rgb c, double lineWidth, double alpha = 1.0);

enum class Align { left, center, right };

struct Text {
  std::string_view content;
  double x = 0, y = 0;  // the anchor: the text's vertical middle, at its left, centre or right by `align`
  double size = 20;
  Rgb fill{1, 1, 1};
  double outline = 0;  // width of the ink rim; 0 for none
  Rgb outlineColor{};
  double maxWidth = 0;  // the text shrinks to fit when wider; 0 for no limit
  Align align = Align::center;
};

// Text in the label font (label_font.hpp).
void text(cairo_t* cr, const Text& t);

// A fixed sequence per seed, so every build draws the same pictures.
class Random {
public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  double next();  // in [0, 1)
  double range(double low, double high) { return low + (high - low) * next(); }

private:
  std::uint32_t state_;
};

}  // namespace artgen
