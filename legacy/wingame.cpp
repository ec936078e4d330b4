#include "legacy/wingame.hpp"

#include <optional>

#include "engine/platform/system_font.hpp"
#include "engine/display/transition.hpp"
#include "engine/platform/dialogs.hpp"
#include "engine/platform/runtime.hpp"
#include "legacy/event_sound.hpp"
#include "legacy/old_screen_settings.hpp"
#include "legacy/stand_ins.hpp"
#include "shell/game_state.hpp"
#include "shell/random.hpp"
#include "shell/value_store.hpp"

namespace legacy {
namespace {

double g_lastRotation = 0;

std::string boldSystemFont() { return engine::systemFont() + ":bold"; }

}  // namespace

double Wingame::lastRotation() { return g_lastRotation; }
void Wingame::resetLastRotation() { g_lastRotation = 0; }

Wingame::Wingame() : group_(engine::Group::create()) {
  const auto& screen = engine::runtime().screen();
  w_ = screen.contentWidth;
  h_ = screen.contentHeight;
  group_->name = "wingame";
  // The group turns about the screen's centre, so what it holds is placed from there.
  group_->x = w_ / 2;
  // With the origin in the middle, the background at 0, 0 covers the whole screen and the second
  // text at 0.085 * h_ stands just below the centre.
  group_->y = h_ / 2;
  auto background = engine::runtime().display().newRect(group_.get(), 0, 0, w_, h_);
  background->fill = {0, 0, 0, 1};
  background->name = "background";
  background_ = background;
  tapSound_ = loadEffect("tap.wav");
}

// Also when the run ends with the screen still shown, and clean never ran.
Wingame::~Wingame() { orientation::removeListener(orientationListener_); }

std::shared_ptr<engine::Group> Wingame::newScreen() {
  auto& g = shell::game();
  const int level = g.thisLevel.value_or(0);
  analytics::logEvent("Beat Level " + std::to_string(level));
  analytics::logEvent("Beat Game.");

  auto& display = engine::runtime().display();
  auto title = display.newText(group_.get(), "You've Won!", 0, 0, boldSystemFont(), 0.13 * h_);
  title->name = "title";
  title_ = title;
  auto next = display.newText(group_.get(), "more levels, modes, and features coming soon", 0, 0.085 * h_,
                              boldSystemFont(), 0.042 * h_);
  next->name = "nextLevelText";
  nextLevelText_ = next;

  if (level + 1 > g.furthestLVL) {
    g.furthestLVL = level + 1;
    valueStore::storeValue("furthestLVL.data", g.furthestLVL);
    const long long score = g.furthestLVL - 1;
    gameNetwork::setHighScore(settings::kLevelsLeaderboard, score, "Beat Level " + std::to_string(score));
  }

  currentRotation_ = orientation::uprightAngle(orientation::current()).value_or(g_lastRotation);
  group_->rotation = currentRotation_;

  colorTimer_ = every(250, [this] { flashTitle(); });
  followHandler_ = onEnterFrame([this] { followOrientation(); });
  background_->touch = [this](const engine::TouchEvent& e) { return menuTouch(e); };
  orientationListener_ = orientation::addListener([this](double angle) { turnWithDevice(angle); });
  return group_;
}

void Wingame::followOrientation() {
  const orientation::Orientation o = orientation::current();
  if (o == orientation::Orientation::FaceUp)
    currentRotation_ = g_lastRotation;
  else if (auto angle = orientation::uprightAngle(o))
    currentRotation_ = *angle;
  g_lastRotation = currentRotation_;
}

void Wingame::turnWithDevice(double angle) {
  // From LandscapeLeft (180) to Portrait (270) the angle is -90, and 180 + 90 gives 270.
  currentRotation_ -= angle;
  // A turn within 150 ms of the last one would otherwise leave two tweens driving the same
  // rotation.
  engine::core().tweens.cancel(orientationTrans_);
  engine::TweenOptions turn;
  turn.timeMs = 150;
  turn.owner = owner();
  orientationTrans_ = engine::tweenTo(std::static_pointer_cast<engine::DisplayObject>(group_),
                                      {{engine::Prop::Rotation, currentRotation_}}, turn);
}

bool Wingame::menuTouch(const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Ended) return false;
  playEvent(tapSound_);
  analytics::logEvent("Restarted Game");
  changeScene("menu");
  return false;
}

// One of eight colours, black among them: the title then vanishes on the black until the next flash.
void Wingame::flashTitle() {
  auto* title = title_.get();
  if (!title) return;
  // Each channel is fully off or fully on, which makes 2 * 2 * 2 = 8 colours.
  auto channel = [] { return static_cast<double>(shell::random::between(0, 1)); };
  const double r = channel(), g = channel(), b = channel();
  title->color = {r, g, b, 1};
}

// ScreenScene calls this before the screen is hidden, so the title stops flashing and the
// background takes no more taps while the screen goes.
void Wingame::clean() {
  engine::core().timers.cancel(colorTimer_);
  engine::core().tweens.cancel(orientationTrans_);
  engine::core().frames.remove(followHandler_);
  if (auto* b = background_.get()) b->touch = nullptr;
  orientation::removeListener(orientationListener_);
}

}  // namespace legacy
