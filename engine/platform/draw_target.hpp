#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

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
// with black bars. A GPU renderer draws into a canvas texture of the frame's size for that.
class DrawTarget {
public:
  // The largest size of the same shape that fits the desktop's usable area; the size itself when it fits or
  // there is no desktop to ask.
  static std::pair<int, int> fittedToDesktop(int width, int height);
  // Null (with an error logged) when it can't be made.
  static std::unique_ptr<DrawTarget> offscreen(int width, int height);
  // None when no window can be opened, with the reason in `problem` (for the app to say).
  static std::unique_ptr<DrawTarget> window(const std::string& title, int width, int height, std::string& problem);
  ~DrawTarget();
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  // The frame surface of software drawing (ARGB8888); null on a GPU renderer.
  SDL_Surface* frame() const { return frame_; }
  // "software", or the name of the window's renderer ("opengl", ...).
  const std::string& name() const { return name_; }

  // Shows the drawn frame in the window (nothing headless).
  void present();
  // A point of the window (as mouse events give it) on the frame.
  Point windowToFrame(double x, double y) const;

private:
  DrawTarget() = default;
  bool makeFrame(int width, int height);
  // Where the frame lies in a window of this size.
  SDL_Rect placeInWindow(int windowWidth, int windowHeight) const;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  SDL_Texture* canvas_ = nullptr;
  int frameWidth_ = 0, frameHeight_ = 0;
  std::string name_;
};

}  // namespace engine
