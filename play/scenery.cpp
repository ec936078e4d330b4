/*
 * Places the landscape of a level in its view, with positions given as fractions of the frame or
 * as offsets from an object made earlier. makeBackground hands its image back for the caller to
 * keep, while makeScenery fills the remaining handles of a Scenery. The waterfalls must exist
 * before their rocks, and arbolizq before Arboli, because the later ones read the position and
 * size of the earlier ones. Scenery::remove takes down the handles from both functions.
 */
#include "play/scenery.hpp"

#include <algorithm>

#include "engine/platform/runtime.hpp"
#include "sheets/sequences.hpp"

namespace play {
namespace {

std::shared_ptr<engine::Sprite> sprite(engine::Group& view, const sheets::SheetModule& module,
                                       const engine::Sequence& sequence, double x, double y) {
  auto s = sheets::newSprite(&view, sheets::imageSheet(module), {sequence});
  s->x = x;
  s->y = y;
  return s;
}

std::shared_ptr<engine::Image> piedra(engine::Group& view, double x, double y) {
  auto rock = engine::runtime().display().newImage(&view, "piedra.png", 83, 42);
  rock->x = x;
  rock->y = y;
  return rock;
}

}  // namespace

engine::Point frameImageSize(const Frame& f) {
  // Each axis is decided separately: a frame wider but lower than the design gives the visible
  // width with the design height.
  return {std::max(f.visibleWidth, kDesignWidth), std::max(f.visibleHeight, kDesignHeight)};
}

engine::Handle<engine::Image> makeBackground(engine::Group& view, const Frame& f) {
  const engine::Point size = frameImageSize(f);
  auto background = engine::runtime().display().newImage(&view, "background1.png", size.x, size.y);
  background->x = f.w / 2 - f._xDif / 2;
  background->y = f.h / 2;
  background->name = "background";
  return background;
}

void makeScenery(engine::Group& view, const Frame& f, Scenery& s, engine::Point arboldPlace) {
  auto cometa = sprite(view, sheets::cometa(), sheets::kCometa, 0.351 * f.w, 0.156 * f.h);
  cometa->name = "cometa";
  s.cometa = cometa;

  auto cascadad =
      sprite(view, sheets::cascadad(), sheets::kCascadad, 0.9 * f.w + f.screenLeft - f._xDif / 2, f.screenTop);
  cascadad->anchorY = 0;
  cascadad->name = "cascadad";
  s.cascadad = cascadad;

  // The fall hangs from its top edge, so y plus height is its foot. The rock, anchored at its top
  // as well, starts 42 / 1.5 = 28 units above that foot and covers the end of the water.
  auto piedrad = piedra(view, cascadad->x + cascadad->width() / 2, cascadad->y + cascadad->height() - 42 / 1.5);
  piedrad->anchorY = 0;
  piedrad->xScale = piedrad->yScale = 2;
  piedrad->name = "piedrad";
  s.piedrad = piedrad;

  // The left fall moves with how far the visible area outgrows the design.
  const double X = 0.137 * f.w + f.screenLeft, Y = 0.46 * f.h + f.screenTop;
  // A factor of 1 leaves the place at X, Y. A factor of 1.2 multiplies it by 0.8, which pulls the
  // fall towards the origin.
  auto cascadai = sprite(view, sheets::cascadai(), sheets::kCascadai, X * (2 - f._xFactor) - f._xDif / 2,
                         Y * (2 - f._yFactor));
  cascadai->name = "cascadai";
  s.cascadai = cascadai;

  // This fall keeps its centre anchor, so height / 2.1 ends just short of its lower edge.
  auto piedrai = piedra(view, cascadai->x - cascadai->width() / 2.7, cascadai->y + cascadai->height() / 2.1);
  piedrai->name = "piedrai";
  s.piedrai = piedrai;

  auto piedrai2 = piedra(view, cascadai->x + cascadai->width() / 2, cascadai->y + cascadai->height() / 2.1);
  piedrai2->xScale = 1.1;
  piedrai2->name = "piedrai2";
  s.piedrai2 = piedrai2;

  auto arbolizq = engine::runtime().display().newImage(&view, "arbolizq.png", 156, 164);
  arbolizq->x = 0.135 * f.w + f.screenLeft;
  arbolizq->y = 0.75 * f.h + f.screenTop;
  arbolizq->name = "arbolizq";
  s.arbolizq = arbolizq;

  // 164 / 2.7 is about 61 and half the height of arbolizq is 82, so this centre lies inside the
  // upper part of that image.
  auto arboli = sprite(view, sheets::arboli(), sheets::kArboli, arbolizq->x, arbolizq->y - 164 / 2.7);
  arboli->name = "Arboli";
  s.Arboli = arboli;

  auto arbold = sprite(view, sheets::arbold(), sheets::kArbold, arboldPlace.x, arboldPlace.y);
  arbold->name = "Arbold";
  s.Arbold = arbold;
}

void Scenery::remove() {
  background.remove();
  cometa.remove();
  cascadad.remove();
  piedrad.remove();
  cascadai.remove();
  piedrai.remove();
  piedrai2.remove();
  arbolizq.remove();
  Arboli.remove();
  Arbold.remove();
}

}  // namespace play
