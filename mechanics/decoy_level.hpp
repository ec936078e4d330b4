#pragma once
#include <array>
#include <functional>

#include "mechanics/decoys.hpp"
#include "play/level_scene.hpp"

namespace mechanics {

// A level scene with the two decoys: made right after the morp (their bodies follow the morp's), their rule
// right after the morp's and before the coins', their pending steps ended by the clean-up, and removed by
// destroy.
class DecoyLevel : public play::LevelScene {
public:
  // Where finishSquare and finishTri stand when they are made.
  using Places = std::function<std::array<engine::Point, 2>(const play::Frame&)>;
  DecoyLevel(play::LevelParams params, Places places, Decoys::Hooks hooks = {});

  void clean() override;
  void destroy() override;

protected:
  void made(play::Piece piece, engine::Group& view) override;
  void creatureRule(const engine::Contact& contact) override;

  // The morp, finishSquare and finishTri, in that order.
  std::array<engine::Handle<engine::DisplayObject>, 3> creatures() const;

private:
  Places places_;
  Decoys decoys_;
};

}  // namespace mechanics
