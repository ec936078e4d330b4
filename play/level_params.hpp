#pragma once
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/color.hpp"
#include "engine/display/transform.hpp"
#include "engine/physics/physics.hpp"
#include "play/layout.hpp"

namespace play {

inline constexpr engine::Color kGreenStroke{0.216, 0.278, 0.106, 1};
inline constexpr engine::Color kGreyStroke{0.294, 0.294, 0.294, 1};

// One obstacle: a rectangle with a repeating image fill and a box body, with the wall filter unless told not.
struct Wall {
  std::string name;  // the level's own name for it
  double width = 0, height = 0;
  engine::Point anchor{0.5, 0.5};
  engine::Point place;  // of the anchor
  double rotation = 0;
  std::string fill = "wall.png";
  engine::Point fillScale{1, 1};
  engine::Point fillOffset{0, 0};
  bool fillTurned = false;  // the fill's image turned 90 degrees clockwise in each copy
  std::optional<engine::Color> stroke = kGreenStroke;  // 1 unit wide; none leaves the wall unstroked
  std::string myName = "bounce-wall";
  engine::BodyType body = engine::BodyType::Static;
  double density = 1, friction = 0.2, bounce = 0.8;
  bool wallFilter = true;  // false: the physics engine's default filter
};

// What a level's coin places are taken from: the frame and the places made before the coins.
struct Placement {
  const Frame& frame;
  engine::Point food;
  engine::Point creature;
  std::span<const Wall> walls;
  const Wall& wall(std::string_view name) const;
};

// The two ways of the level scene. The newer one starts its clock a second after the set-up, fades the
// creature in and raises the level's wall at the start, and keeps the ring's scale on iPhones.
enum class Variant { Older, Newer };

// The parts of a level's layout, each made by create in one step; the order of the steps is the drawing
// order. Food comes with the bonus label (outside the view); Controls are the pause and menu buttons and
// the lives counter.
enum class Piece { Creature, FloorSensor, Walls, Food, TargetRing, Coins, Ground, Controls, LevelLabel, TrailGroups };

inline const std::vector<Piece> kStandardLayout{Piece::Creature, Piece::FloorSensor, Piece::Walls,
                                                Piece::Food,     Piece::TargetRing,  Piece::Coins,
                                                Piece::Ground,   Piece::Controls,    Piece::LevelLabel,
                                                Piece::TrailGroups};

// What many levels set, each field with the value of the levels that leave it out: a level states only what
// differs. A value that one level alone has otherwise is a hook of the level scene, overridden in that
// level's file.
struct LevelParams {
  int number = 1;
  Variant variant = Variant::Older;
  double gravityFactor = 0.0546875;
  double simulatorForceFactor = 0.035;
  int bounceLimit = 20;  // a counted contact above this many since the launch costs a life

  std::function<engine::Point(const Frame&)> foodStart;
  bool bulletFood = false;
  std::function<engine::Point(const Frame&)> creaturePlace;
  engine::BodyType creatureBody = engine::BodyType::Static;

  std::function<std::vector<Wall>(const Frame&)> walls;
  // The walls' bodies by the walls' names, when they are not added in the order the walls are made.
  std::vector<std::string> wallBodyOrder;
  std::vector<Piece> layout = kStandardLayout;
  // Centres of coin1, coin2 and coin3.
  std::function<std::array<engine::Point, 3>(const Placement&)> coinPlaces;
  std::array<int, 3> coinOrder{1, 2, 3};

  engine::Point bonusLabelAnchor{0.5, 0.5};
  std::function<engine::Point(const Frame&, engine::Point food)> bonusLabelPlace;
  double groundOffsetY = 0;
};

}  // namespace play
