#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/transform.hpp"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// Where frames are drawn. Headless, and in a window where OpenGL would itself be software (no GPU), SDL's
// software renderer draws into a frame surface of ours, which a present copies to the window; with a GPU, the
// window's own accelerated renderer. SDL_RENDER_DRIVER, when set, picks the window's renderer instead.
// The frame keeps the size it was made with: a window the player resizes shows it scaled to fit, centred,
// with black bars. A GPU renderer draws into a canvas texture of the frame's size for that. While the window is
// the frame's size, software drawing goes straight into the window's own pixels (from the first frame), a present
// only shows them, and the frame keeps no pixels of its own.
class DrawTarget {
public:
  // Null (with an error logged) when it can't be made.
  static std::unique_ptr<DrawTarget> offscreen(int width, int height);
  // A window of this size, or, when it and the window manager's frame round it would not fit the desktop's
  // usable area, of the largest size of the same shape that does, placed inside it; its frames are the window's
  // size. None when no window can be opened, with the reason in `problem` (for the app to say).
  static std::unique_ptr<DrawTarget> window(const std::string& title, int width, int height, std::string& problem);
  ~DrawTarget();
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  // The frame surface of software drawing (ARGB8888); null on a GPU renderer.
  SDL_Surface* frame() const { return frame_; }
  // The size of the frames drawn.
  std::pair<int, int> frameSize() const { return {frameWidth_, frameHeight_}; }
  // "software", or the name of the window's renderer ("opengl", ...).
  const std::string& name() const { return name_; }

  // Shows the drawn frame in the window (nothing headless).
  void present();
  // A point of the window (as mouse events give it) on the frame.
  Point windowToFrame(double x, double y) const;

private:
  DrawTarget() = default;
  // The frame surface, drawing in the pixels of `shown` (the window's) or, when null, in pixels of its own.
  bool makeFrame(int width, int height, SDL_Surface* shown = nullptr);
  // The shown window made smaller and placed, where it and its frame would not fit the desktop.
  void fitWithFrame();
  // Whether a frame of this size can be drawn in these pixels of the window: same size, same layout of a pixel.
  static bool fitsInto(const SDL_Surface* shown, int width, int height);
  // The frame's drawing moved between its own pixels and the window's, its picture kept; its own pixels are let go
  // while it draws in the window's.
  void drawInto(SDL_Surface* shown);
  void drawInOwnPixels();
  // Where the frame lies in a window of this size.
  SDL_Rect placeInWindow(int windowWidth, int windowHeight) const;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  std::vector<std::uint32_t> ownPixels_;
  bool inWindow_ = false;  // the frame's pixels are the window's
  SDL_Texture* canvas_ = nullptr;
  int frameWidth_ = 0, frameHeight_ = 0;
  std::string name_;
};

}  // namespace engine
