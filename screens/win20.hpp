#pragma once
#include <string>

#include "engine/display/shapes.hpp"
#include "engine/display/sprite.hpp"
#include "engine/scene/scene.hpp"
#include "shell/buttons.hpp"
#include "shell/functions.hpp"

namespace screens {

// The scene the final overlay lies over, told what the player chose when the overlay closes.
class Win20Parent {
public:
  virtual ~Win20Parent() = default;
  // "reset" or "menu"; anything else counts as "menu".
  virtual void actionFromWin20(const std::string& action) = 0;
};

// The overlay "win20" after the last level: the credits, the attempts of the whole game, menu or start over.
class Win20 : public engine::Scene {
public:
  void create(engine::Group& view, const engine::ValueMap& params) override;
  void show(engine::Phase phase, const engine::ValueMap& params) override;
  void hide(engine::Phase phase) override;
  void destroy() override;

private:
  bool menuButtonPress(const engine::TouchEvent& e);
  bool resetButtonPress(const engine::TouchEvent& e);
  void close(const std::string& action);
  void prepareWin20();
  void clean();

  double W_ = 0, H_ = 0;
  double uiScale_ = 1;
  functions::ShadowedText score_, attempts_;
};

}  // namespace screens
