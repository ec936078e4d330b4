#include "tools/artgen/program_icon.hpp"

#include "tools/artgen/creature.hpp"
#include "tools/artgen/palette.hpp"
#include "tools/artgen/render.hpp"

namespace artgen {

void writeProgramIcon(const std::filesystem::path& file) {
  constexpr double kSize = 256;
  const Surface surface = makeSurface(static_cast<int>(kSize), static_cast<int>(kSize));
  const Context context = makeContext(surface);
  cairo_t* cr = context.get();
  const auto tile = [cr] { roundedRect(cr, 8, 8, kSize - 16, kSize - 16, 48); };
  tile();
  cairo_save(cr);
  cairo_clip(cr);
  setVerticalGradient(cr, 8, palette::skyTop, kSize - 8, palette::skyLow);
  cairo_paint(cr);
  cairo_rectangle(cr, 0, kSize * 0.72, kSize, kSize);
  fill(cr, palette::grass);
  cairo_restore(cr);
  tile();
  stroke(cr, palette::ink, 8);
  drawCreature(cr, Species::morp, kSize / 2, kSize * 0.5, kSize * 0.78, creaturePose(0));
  cairo_surface_flush(surface.get());
  save(surface, file);
}

}  // namespace artgen
