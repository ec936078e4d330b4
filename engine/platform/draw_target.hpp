#pragma once
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

// Where frames are drawn. Headless, and in a window where OpenGL would itself be software (no GPU), SDL's
// software renderer draws into a frame surface of ours, which a present copies to the window; with a GPU, the
// window's own accelerated renderer. SDL_RENDER_DRIVER, when set, picks the window's renderer instead.
class DrawTarget {
public:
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

private:
  DrawTarget() = default;
  bool makeFrame(int width, int height);
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  std::string name_;
};

}  // namespace engine
