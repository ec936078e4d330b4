#include "legacy/sound_toggles.hpp"

#include "engine/platform/runtime.hpp"
#include "legacy/event_sound.hpp"
#include "shell/game_state.hpp"

namespace legacy {

std::shared_ptr<TwoFrameImage> TwoFrameImage::create(engine::Group& parent, const std::string& frame1,
                                                     const std::string& frame2, double size) {
  std::shared_ptr<TwoFrameImage> toggle(new TwoFrameImage());
  parent.insert(toggle);
  auto& display = engine::runtime().display();
  auto first = display.newImage(toggle.get(), frame1, size, size);
  auto second = display.newImage(toggle.get(), frame2, size, size);
  first->name = frame1;
  second->name = frame2;
  toggle->first_ = first;
  toggle->second_ = second;
  toggle->setFrame(1);
  return toggle;
}

void TwoFrameImage::setFrame(int frame) {
  // Values other than 2 count as 1, so exactly one of the two frames is visible.
  frame_ = frame == 2 ? 2 : 1;
  if (auto* f = first_.get()) f->isVisible = frame_ == 1;
  if (auto* s = second_.get()) s->isVisible = frame_ == 2;
}

SoundToggles::SoundToggles(engine::Group& parent, Place sound, Place music, engine::OwnerId owner) : owner_(owner) {
  auto soundToggle = TwoFrameImage::create(parent, "speaker.png", "speaker-mute.png", sound.size);
  soundToggle->x = sound.x;
  soundToggle->y = sound.y;
  soundToggle->name = "soundToggle";
  sound_ = soundToggle;
  auto musicToggle = TwoFrameImage::create(parent, "music-note.png", "music-note-mute.png", music.size);
  musicToggle->x = music.x;
  musicToggle->y = music.y;
  musicToggle->name = "musicToggle";
  music_ = musicToggle;
}

void SoundToggles::showFlags() {
  if (auto* s = sound_.get()) s->setFrame(effectsMuted() ? 2 : 1);
  if (auto* m = music_.get()) m->setFrame(musicMuted() ? 2 : 1);
}

void SoundToggles::attach() {
  if (auto* s = sound_.get()) s->touch = [this](const engine::TouchEvent& e) { return soundToggleTouch(e); };
  if (auto* m = music_.get()) m->touch = [this](const engine::TouchEvent& e) { return musicToggleTouch(e); };
}

void SoundToggles::detach() {
  if (auto* s = sound_.get()) s->touch = nullptr;
  if (auto* m = music_.get()) m->touch = nullptr;
  // A release less than 100 ms ago leaves the timer pending, and it would still write to canStart_
  // after the detach.
  engine::core().timers.cancel(startingTimer_);
}

bool SoundToggles::soundToggleTouch(const engine::TouchEvent& event) { return toggleTouch(event, &SoundToggles::flipSound); }
bool SoundToggles::musicToggleTouch(const engine::TouchEvent& event) { return toggleTouch(event, &SoundToggles::flipMusic); }

bool SoundToggles::toggleTouch(const engine::TouchEvent& event, void (SoundToggles::*flip)()) {
  using engine::TouchPhase;
  if (event.phase == TouchPhase::Began) {
    canStart_ = false;
    engine::core().timers.cancel(startingTimer_);
    // A touch that slides off the toggle is still its touch: the guard waits for its release anywhere.
    engine::runtime().input().followToEnd(event.target.lock(), event.id);
    (this->*flip)();
  } else if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) {
    engine::core().timers.cancel(startingTimer_);
    startingTimer_ = engine::core().timers.after(100, [this] { canStart_ = true; }, owner_);
  }
  return false;
}

void SoundToggles::flipSound() {
  auto& g = shell::game();
  auto& audio = engine::runtime().audio();
  // 0 means sounding: a tap at 0 sets the volume to 0, soundOn to 1 and the picture to frame 2,
  // and the next tap undoes all three.
  const bool mute = g.soundOn == 0;
  audio.setVolume(mute ? 0 : 1);
  g.soundOn = mute ? 1 : 0;
  if (auto* s = sound_.get()) s->setFrame(mute ? 2 : 1);
}

void SoundToggles::flipMusic() {
  auto& g = shell::game();
  auto& audio = engine::runtime().audio();
  const bool mute = g.musicOn == 0;
  audio.setMediaVolume(mute ? 0 : 1);
  g.musicOn = mute ? 1 : 0;
  if (auto* m = music_.get()) m->setFrame(mute ? 2 : 1);
}

}  // namespace legacy
