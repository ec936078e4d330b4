#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/display/texture.hpp"

namespace engine {

// One frame in the sheet's own units. A trimmed frame lies at (offsetX, offsetY) inside its untrimmed box.
struct SheetFrame {
  int x = 0, y = 0, width = 0, height = 0;
  bool trimmed = false;
  int offsetX = 0, offsetY = 0;
  int sourceWidth = 0, sourceHeight = 0;
  int boxWidth() const { return trimmed ? sourceWidth : width; }
  int boxHeight() const { return trimmed ? sourceHeight : height; }
};

struct SheetData {
  std::vector<SheetFrame> frames;
  int sheetWidth = 0, sheetHeight = 0;
};

// The packed image and its frame table; a "@2x" image scales the rectangles by the ratio of the sizes.
class ImageSheet {
public:
  ImageSheet(TexturePtr texture, SheetData data) : texture_(std::move(texture)), data_(std::move(data)) {}
  const Texture& texture() const { return *texture_; }
  const SheetData& data() const { return data_; }
  std::size_t frameCount() const { return data_.frames.size(); }

private:
  TexturePtr texture_;
  SheetData data_;
};

struct Sequence {
  std::string name;
  int start = 1;     // first frame, counted from 1
  int count = 1;
  double timeMs = 1000;  // the whole run
  int loopCount = 0;     // 0 for ever; 1 plays once and stops on the last frame
};

// The frame offset within a sequence that `elapsed` ms select.
int sequenceFrameOffset(const Sequence& s, double elapsedMs);

class Sprite : public DisplayObject {
public:
  static std::shared_ptr<Sprite> create(std::shared_ptr<ImageSheet> sheet, std::vector<Sequence> sequences);

  void setSequence(const std::string& name);  // first frame of it, not playing
  void play();
  void pause();
  const std::string& sequence() const { return sequences_[current_].name; }
  int frame() const { return frame_; }  // current frame number in the sheet, from 1

  // Called once per display frame with the clock's time.
  void animate(double nowMs);

  void draw(Renderer& r, const Affine& parentToScreen, double parentAlpha) const override;

private:
  // The display frames ahead whose frames of the sequence are made ready while the current one shows.
  static constexpr int kFramesAhead = 3;
  Sprite() = default;
  // A frame drawn with `mod`, or without one made ready to be drawn.
  void drawFrame(Renderer& r, const Affine& m, int frame, std::optional<Color> mod) const;
  std::shared_ptr<ImageSheet> sheet_;
  std::vector<Sequence> sequences_;
  std::size_t current_ = 0;
  bool playing_ = false;
  bool started_ = false;
  double startMs_ = 0;       // clock time the current run is measured from
  double elapsedAtPause_ = 0;
  int frame_ = 1;
};

}  // namespace engine
