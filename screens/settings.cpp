/*
 * Shows the sound and music switches and applies each change at once to the shared game state and
 * the audio. Create builds the pictures and sets both switches from that state; later releases
 * come back through onSoundSwitch and onMusicSwitch. Track 2 starts when the scene is fully in,
 * and track 1 returns as it begins to leave.
 */
#include "screens/settings.hpp"

#include "engine/platform/runtime.hpp"
#include "shell/game_state.hpp"
#include "shell/sfx.hpp"

namespace screens {
namespace {

constexpr double kPanelHeight = 388;
constexpr double kSoundLabelHeight = 24;
constexpr double kSwitchHeight = 44;
constexpr double kLabelToSwitch = 20;

// Track 1 or 2 from its beginning, whatever channel 1 held.
void restartMusic(int track) {
  engine::runtime().audio().stop(1);
  sfx::playTrack(track);
}

}  // namespace

Settings::Settings() {
  const auto& screen = engine::runtime().screen();
  w_ = screen.contentWidth;
  h_ = screen.contentHeight;
}

void Settings::create(engine::Group& view, const engine::ValueMap&) {
  const auto& g = shell::game();
  background_ = addImage(view, "bg.png", 1550, 979, h_ / 2);
  panel_ = addImage(view, "settings_bg.png", 344, kPanelHeight, 0.4 * h_);

  const double soundLabelY = 0.3 * h_;
  soundLabel_ = addImage(view, "sound_switch_text.png", 150, kSoundLabelHeight, soundLabelY);
  auto sound = addSwitch(view, "SoundOnOffSwitch", soundLabelY, [this](OnOffSwitch& s) { onSoundSwitch(s); });
  soundSwitch_ = sound;

  // The music label's centre lies 24 + 44 + 35 = 103 units below the sound label's, which leaves
  // room for the first switch between them.
  const double musicLabelY = soundLabelY + kSoundLabelHeight + kSwitchHeight + 35;
  musicLabel_ = addImage(view, "music_switch_text.png", 107, 23, musicLabelY);
  auto music = addSwitch(view, "MusicOnOffSwitch", musicLabelY, [this](OnOffSwitch& s) { onMusicSwitch(s); });
  musicSwitch_ = music;

  // 0.47 * 388 is about 182 units below the panel's centre, so the button straddles the panel's
  // lower edge at 194.
  auto back = buttons::newImageButton(view, "menu", 50, 50, w_ / 2, 0.4 * h_ + 0.47 * kPanelHeight, 1,
                                      [this](const auto& e) { return menuButtonPress(e); });
  backButton_ = back;

  // The switches are created on, so a stored "off" slides over from there. setState does not call
  // the release callback, so this neither plays a tap nor writes to the game state.
  sound->setState(g.soundOn == 1, true);
  music->setState(g.musicOn == 1, true);
}

std::shared_ptr<engine::Image> Settings::addImage(engine::Group& view, const char* file, double width,
                                                  double height, double y) {
  auto image = engine::runtime().display().newImage(&view, file, width, height);
  image->x = w_ / 2;
  image->y = y;
  return image;
}

std::shared_ptr<OnOffSwitch> Settings::addSwitch(engine::Group& view, const char* id, double labelY,
                                                 OnOffSwitch::ReleaseCallback onRelease) {
  // labelY is the label's centre: 20 units down is 8 below the lower edge of the 24-unit sound
  // label.
  return OnOffSwitch::create(
      view, {.left = 0.45 * w_, .top = labelY + kLabelToSwitch, .id = id, .onRelease = std::move(onRelease)});
}

void Settings::show(engine::Phase phase, const engine::ValueMap&) {
  // Waits until the scene is fully in, so the earlier music plays through the transition.
  if (phase != engine::Phase::Did) return;
  prepareSettings();
  engine::runtime().scenes().removePreviousScene();
}

void Settings::hide(engine::Phase phase) {
  if (phase == engine::Phase::Will) restartMusic(1);
}

void Settings::destroy() {
  background_.remove();
  panel_.remove();
  soundLabel_.remove();
  musicLabel_.remove();
  soundSwitch_.remove();
  musicSwitch_.remove();
  backButton_.remove();
}

void Settings::prepareSettings() { restartMusic(2); }

void Settings::onSoundSwitch(OnOffSwitch& control) {
  // Heard only when effects were on before this change.
  sfx::playEffect(sfx::effects().tapSound);
  auto& g = shell::game();
  if (control.isOn()) {
    g.soundOn = 1;
  } else {
    // Cuts off what channel 2 is still playing, which the flag alone would not stop.
    engine::runtime().audio().stop(2);
    g.soundOn = 0;
  }
}

void Settings::onMusicSwitch(OnOffSwitch& control) {
  sfx::playEffect(sfx::effects().tapSound);
  auto& g = shell::game();
  auto& audio = engine::runtime().audio();
  if (control.isOn()) {
    g.musicOn = 1;
    // Paused music goes on from where it was, an idle channel starts track 2 from the beginning,
    // and a channel already playing is left alone.
    if (audio.isChannelPaused(1))
      audio.resume(1);
    else if (!audio.isChannelPlaying(1))
      restartMusic(2);
  } else {
    g.musicOn = 0;
    // Paused rather than stopped, so that switching back on during this visit continues at the
    // same spot.
    if (audio.isChannelPlaying(1)) audio.pause(1);
  }
}

bool Settings::menuButtonPress(const engine::TouchEvent&) {
  sfx::playEffect(sfx::effects().tapSound);
  engine::runtime().scenes().gotoScene("menu", {engine::Effect::Fade, 400, {}, false});
  return false;
}

}  // namespace screens
