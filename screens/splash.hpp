#pragma once
#include "engine/display/shapes.hpp"
#include "engine/scene/scene.hpp"

namespace screens {

// The first scene of every run: one picture, then the menu.
class Splash : public engine::Scene {
public:
  void create(engine::Group& view, const engine::ValueMap& params) override;
  void show(engine::Phase phase, const engine::ValueMap& params) override;
  void hide(engine::Phase phase) override;
  void destroy() override;

private:
  engine::Handle<engine::Image> image_;
  engine::TimerId splashtimer_;
};

}  // namespace screens
