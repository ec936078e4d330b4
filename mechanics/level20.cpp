// Level 20, the last: two morps, and one shot must feed both. The first one reached eats and steps out of
// the shot; the other one then wins. A block patrols the bottom under a pillar that hangs to mid-height,
// with the first morp beside its lower end.
#include <string>

#include "engine/platform/runtime.hpp"
#include "mechanics/patrol.hpp"
#include "play/levels.hpp"
#include "play/walls.hpp"

namespace mechanics {
namespace {

// No contact rule knows this name: a fed morp counts for nothing until the attempt ends.
constexpr const char* kFed = "kk";

play::LevelParams levelParams() {
  using play::Frame;
  using play::Piece;
  using play::Wall;
  return {
      .number = 20,
      .simulatorForceFactor = 0.025,
      .foodStart = [](const Frame& f) { return engine::Point{0.196 * f.w, 0.45 * f.h - f._yDif}; },
      .bulletFood = true,
      // Beside the pillar's lower end.
      .creaturePlace = [](const Frame& f) { return engine::Point{0.62 * f.w - f._xDif / 2, 0.5 * f.h - 30}; },
      .walls =
          [](const Frame& f) {
            return std::vector<Wall>{
                Patrol::block(f, {f.w - f._xDif, 0.92 * f.h - f._yDif}),
                play::hangingPillar(f, {0.5 * f.w - f._xDif / 2, 0.5 * f.h}),
            };
          },
      // The morps are drawn over the walls.
      .layout = {Piece::FloorSensor, Piece::Walls, Piece::Creature, Piece::Food, Piece::TargetRing, Piece::Coins,
                 Piece::Ground, Piece::Controls, Piece::LevelLabel, Piece::TrailGroups},
      .coinPlaces =
          [](const play::Placement& p) {
            const Frame& f = p.frame;
            return std::array<engine::Point, 3>{
                {{p.food.x + 200 - f._xDif / 2, p.food.y + 0.15 * f.h + f._yDif},
                 {p.wall("hangingPillar").place.x, 0.5 * f.h + 50},
                 {p.creature.x - 0.05 * f.h, p.creature.y + 50}}};
          },
      .bonusLabelPlace = [](const Frame& f, engine::Point food) { return engine::Point{food.x, food.y + 0.1 * f.h}; },
      .groundOffsetY = 5,
  };
}

class Level20 : public play::LevelScene {
public:
  Level20() : LevelScene(levelParams()) { setMechanisms({&patrol_}); }

protected:
  void newVisit() override {
    _numFinish = 0;
    _flagFinish = "none";
  }

  // The morp fed first is the one that goes on to its after-meal sequence.
  engine::Sprite* mealCreature() const override { return _flagFinish == "finish" ? creature() : finishCircle2.get(); }

  void remove() override {
    finishCircle2.remove();
    levelInfoBanner.remove();
  }

  void made(play::Piece piece, engine::Group& view) override {
    if (piece == play::Piece::Creature) makeSecondMorp(view);
    if (piece == play::Piece::Food) makeBanner();
  }

  void creatureRule(const engine::Contact& contact) override {
    engine::Sprite* touched = names(contact, "finish")    ? creature()
                              : names(contact, "finish2") ? finishCircle2.get()
                                                          : nullptr;
    if (!touched) return;
    if (_numFinish == 0) {
      // Fed, but the shot flies on: no sound, no credits, the clock and the trail go on.
      _numFinish = 1;
      _flagFinish = touched->name;
      touched->setSequence("A3");
      touched->play();
      touched->name = kFed;
      return;
    }
    _numFinish = 2;
    finishRule(touched);
  }

  // Both morps must be reached again in the next shot.
  void lostLife() override {
    _numFinish = 0;
    if (_flagFinish == "finish") giveBack(creature(), "finish");
    if (_flagFinish == "finish2") giveBack(finishCircle2.get(), "finish2");
    _flagFinish = "none";
  }

  // Once a visit: a new attempt after a lost life does not show it again.
  void levelStart() override {
    if (!levelInfoBanner) return;
    tween(levelInfoBanner, {{engine::Prop::Alpha, 1.0}}, over(1000, [this] {
            engine::TweenOptions out = over(1000, [this] { levelInfoBanner.remove(); });
            out.delayMs = 2000;
            tween(levelInfoBanner, {{engine::Prop::Alpha, 0.0}}, out);
          }));
  }

private:
  void makeSecondMorp(engine::Group& view) {
    const play::Frame& f = frame();
    auto morp = newMorp(view, {f.w - 0.196 * f.w + 50 - f._xDif, creature()->y + 200});
    morp->name = "finish2";
    finishCircle2 = morp;
    addCreature(finishCircle2, morpBody());
  }

  // Above the level, outside its view.
  void makeBanner() {
    auto banner = engine::runtime().display().newImage(nullptr, "levelInfo.png", 300, 58);
    banner->alpha = 0;
    banner->x = 0.5 * frame().w;
    banner->y = 0.5 * frame().h;
    banner->name = "levelInfoBanner";
    levelInfoBanner = banner;
  }

  static void giveBack(engine::Sprite* morp, const std::string& myName) {
    if (!morp) return;
    morp->name = myName;
    morp->setSequence("A1");
    morp->play();
  }

  Patrol patrol_{*this};
  int _numFinish = 0;  // morps fed in this shot; 2: won
  std::string _flagFinish = "none";  // the morp fed first in this shot: "finish" or "finish2"
  engine::Handle<engine::Sprite> finishCircle2;
  engine::Handle<engine::Image> levelInfoBanner;
};

const bool registered = play::registerLevel<Level20>(20);

}  // namespace
}  // namespace mechanics
