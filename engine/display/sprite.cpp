#include "engine/display/sprite.hpp"

#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/display/renderer.hpp"

namespace engine {

int sequenceFrameOffset(const Sequence& s, double elapsedMs) {
  if (s.count <= 1 || s.timeMs <= 0) return 0;
  // With 4 frames in 1000 ms, 600 ms gives 2.4 and so offset 2. The small addition keeps a
  // quotient that rounding left just under a whole number from showing the previous frame.
  const double k = std::floor(elapsedMs * s.count / s.timeMs + 1e-9);
  if (s.loopCount == 0) return static_cast<int>(std::fmod(k, s.count));
  const double total = static_cast<double>(s.count) * s.loopCount;
  if (k >= total) return s.count - 1;
  return static_cast<int>(std::fmod(k, s.count));
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<ImageSheet> sheet, std::vector<Sequence> sequences) {
  auto s = std::shared_ptr<Sprite>(new Sprite());
  s->sheet_ = std::move(sheet);
  if (sequences.empty())
    sequences.push_back({"default", 1, static_cast<int>(s->sheet_->frameCount()), 1000, 0});
  s->sequences_ = std::move(sequences);
  s->frame_ = s->sequences_[0].start;
  // The size comes from the sheet's first frame, whatever frame the sequence starts on.
  const auto& frames = s->sheet_->data().frames;
  if (!frames.empty()) s->setSize(frames[0].boxWidth(), frames[0].boxHeight());
  return s;
}

void Sprite::setSequence(const std::string& name) {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    // An unknown name leaves the current sequence and its playback as they were.
    if (sequences_[i].name != name) continue;
    current_ = i;
    playing_ = false;
    started_ = false;
    elapsedAtPause_ = 0;
    frame_ = sequences_[i].start;
    return;
  }
}

void Sprite::play() {
  if (playing_) return;
  playing_ = true;
  started_ = false;  // the clock time is taken at the next animation step
}

void Sprite::pause() {
  playing_ = false;
}

void Sprite::animate(double nowMs) {
  if (!playing_) return;
  if (!started_) {
    started_ = true;
    // Backdates the start so that a paused run goes on where it stopped: 600 ms played and resumed
    // at clock 5000 gives a start of 4400.
    startMs_ = nowMs - elapsedAtPause_;
  }
  const double elapsed = nowMs - startMs_;
  elapsedAtPause_ = elapsed;
  const Sequence& s = sequences_[current_];
  frame_ = s.start + sequenceFrameOffset(s, elapsed);
}

void Sprite::draw(Renderer& r, const Affine& p, double parentAlpha) const {
  if (!isVisible) return;
  const double a = parentAlpha * Color::clamp(alpha);
  if (a <= 0) return;
  const auto& frames = sheet_->data().frames;
  if (frame_ < 1 || frame_ > static_cast<int>(frames.size())) return;
  const Affine m = p * localTransform();
  drawFrame(r, m, frame_, Color{1, 1, 1, a});
  if (!playing_) return;
  // The frames that the next display frames show are made ready while this one shows.
  const Sequence& s = sequences_[current_];
  for (int k = 1, last = frame_; k <= kFramesAhead; ++k) {
    const int next = s.start + sequenceFrameOffset(s, elapsedAtPause_ + frameTimeMs(k));
    if (next == last) continue;
    last = next;
    if (next >= 1 && next <= static_cast<int>(frames.size())) drawFrame(r, m, next, std::nullopt);
  }
}

void Sprite::drawFrame(Renderer& r, const Affine& m, int frame, std::optional<Color> mod) const {
  const SheetFrame& f = sheet_->data().frames[static_cast<std::size_t>(frame - 1)];
  const Texture& tex = sheet_->texture();
  // The untrimmed box fills the sprite's size; the trimmed rectangle sits at its offset inside it.
  const double sx = width() / f.boxWidth(), sy = height() / f.boxHeight();
  const double ox = f.trimmed ? f.offsetX : 0, oy = f.trimmed ? f.offsetY : 0;
  const double sw = sheet_->data().sheetWidth, sh = sheet_->data().sheetHeight;
  const double u0 = f.x / sw, v0 = f.y / sh, u1 = (f.x + f.width) / sw, v1 = (f.y + f.height) / sh;
  if (mod)
    r.drawTexture(m, ox * sx, oy * sy, f.width * sx, f.height * sy, tex, u0, v0, u1, v1, *mod);
  else
    r.prepareTexture(m, ox * sx, oy * sy, f.width * sx, f.height * sy, tex, u0, v0, u1, v1);
}

}  // namespace engine
