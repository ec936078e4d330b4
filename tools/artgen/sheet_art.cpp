#include "tools/artgen/sheet_art.hpp"

#include <set>
#include <tuple>

#include "tools/artgen/creature.hpp"
#include "tools/artgen/food.hpp"

namespace artgen {

Paint sheetPaint(const sheets::SheetModule& module, FramePicture picture) {
  // The closure holds the module by reference, so the module must outlive the returned Paint; the
  // picture is copied in.
  return [&module, picture](cairo_t* cr, double, double) {
    const auto& frames = module.sheet.frames;
    std::set<std::tuple<int, int>> drawn;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const engine::SheetFrame& f = frames[i];
      // Frames that share a rectangle share its picture: the first of them draws it.
      if (!drawn.emplace(f.x, f.y).second) continue;
      // The index is the place in the whole table, so skipped repeats leave gaps: if frame 2 of 4
      // repeats frame 1, the phases drawn are 0, 0.25 and 0.75.
      const FrameBox box{.index = static_cast<int>(i),
                         .count = static_cast<int>(frames.size()),
                         .x = static_cast<double>(f.offsetX),
                         .y = static_cast<double>(f.offsetY),
                         .w = static_cast<double>(f.width),
                         .h = static_cast<double>(f.height),
                         .sourceWidth = static_cast<double>(f.boxWidth()),
                         .sourceHeight = static_cast<double>(f.boxHeight())};
      cairo_save(cr);
      cairo_rectangle(cr, f.x, f.y, f.width, f.height);
      cairo_clip(cr);
      // Puts the origin at the untrimmed frame's corner: packed at x 100 with offsetX 6, the shift
      // is 94, and a picture drawing at box.x = 6 lands on 100. The clip above is in sheet
      // coordinates, so it has to come first.
      cairo_translate(cr, f.x - f.offsetX, f.y - f.offsetY);
      picture(cr, box);
      cairo_restore(cr);
    }
  };
}

void addSheets(Gallery& g) {
  const auto add = [&g](const sheets::SheetModule& module, FramePicture picture) {
    g.emplace(module.name + ".png", sheetPaint(module, std::move(picture)));
  };
  add(sheets::cometa(), cometPicture);
  add(sheets::coin(), coinPicture);
  add(sheets::cascadad(), narrowFallPicture);
  add(sheets::cascadai(), wideFallPicture);
  add(sheets::arboli(), crownPicture);
  add(sheets::arbold(), wideTreePicture);
  add(sheets::onoffSheet(), switchPicture);
  for (const auto& sheet : {std::pair{&sheets::foodhot(), Food::hot}, std::pair{&sheets::comidahielo(), Food::ice},
                            std::pair{&sheets::comidaFuego(), Food::hot}}) {
    const Food food = sheet.second;
    add(*sheet.first, [food](cairo_t* cr, const FrameBox& b) { drawFood(cr, food, b.x, b.y, b.w, b.h, b.phase()); });
  }
  for (const auto& sheet : {std::pair{&sheets::morp2(), Species::morp}, std::pair{&sheets::morp1(), Species::buzzer}}) {
    const Species species = sheet.second;
    add(*sheet.first, [species](cairo_t* cr, const FrameBox& b) {
      drawCreature(cr, species, b.sourceWidth / 2, b.sourceHeight / 2, b.sourceWidth, creaturePose(b.index));
    });
  }
}

}  // namespace artgen
