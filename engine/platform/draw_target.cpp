#include "engine/platform/draw_target.hpp"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// A GPU shows itself as a device node; without one OpenGL can only be Mesa's software rasterizer.
bool hasGpuDevice() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().starts_with("renderD")) return true;
  return std::filesystem::exists("/dev/nvidia0", ec);
}

// Whether the OpenGL the renderer runs on is a software rasterizer (llvmpipe, softpipe, ...).
bool openGlIsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, software)) return true;
  return false;
}

}  // namespace

DrawTarget::~DrawTarget() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (frame_) SDL_FreeSurface(frame_);
  if (window_) SDL_DestroyWindow(window_);
}

bool DrawTarget::makeFrame(int width, int height) {
  frame_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = frame_ ? SDL_CreateSoftwareRenderer(frame_) : nullptr;
  name_ = "software";
  return renderer_ != nullptr;
}

std::unique_ptr<DrawTarget> DrawTarget::offscreen(int width, int height) {
  std::unique_ptr<DrawTarget> t(new DrawTarget());
  if (!t->makeFrame(width, height)) {
    logError(std::string("the headless renderer could not be made: ") + SDL_GetError());
    return nullptr;
  }
  return t;
}

std::unique_ptr<DrawTarget> DrawTarget::window(const std::string& title, int width, int height, std::string& problem) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    problem = std::string("SDL could not start: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to a window nobody sees, unless that was asked for.
  if (const std::string driver = SDL_GetCurrentVideoDriver();
      !std::getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
    problem = "no display to open it on";
    return nullptr;
  }
  std::unique_ptr<DrawTarget> t(new DrawTarget());
  t->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_SHOWN);
  if (!t->window_) {
    problem = std::string("the window could not be made: ") + SDL_GetError();
    return nullptr;
  }
  const bool chosen = std::getenv("SDL_RENDER_DRIVER") != nullptr;
  if (chosen || hasGpuDevice()) {
    t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (t->renderer_ && !chosen && openGlIsSoftware(t->renderer_)) {
      SDL_DestroyRenderer(t->renderer_);
      t->renderer_ = nullptr;
    }
    if (t->renderer_) {
      SDL_RendererInfo info;
      SDL_GetRendererInfo(t->renderer_, &info);
      t->name_ = info.name;
      return t;
    }
  }
  // Else SDL backs the window's surface with an OpenGL texture, the software rasterizer's cost all over again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!t->makeFrame(width, height)) {
    problem = std::string("the window's renderer could not be made: ") + SDL_GetError();
    return nullptr;
  }
  return t;
}

void DrawTarget::present() {
  if (!window_) return;
  if (!frame_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_Surface* shown = SDL_GetWindowSurface(window_);
  if (!shown) return;
  SDL_BlitSurface(frame_, nullptr, shown, nullptr);
  SDL_UpdateWindowSurface(window_);
}

}  // namespace engine
