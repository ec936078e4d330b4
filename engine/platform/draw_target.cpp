#include "engine/platform/draw_target.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/window_fit.hpp"

namespace engine {
namespace {

// A GPU shows itself as a device node; without one OpenGL can only be Mesa's software rasterizer.
bool hasGpuDevice() {
  // With the error code a missing /dev/dri gives an empty loop instead of an exception.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().starts_with("renderD")) return true;
  return std::filesystem::exists("/dev/nvidia0", ec);
}

// Whether the OpenGL the renderer runs on is a software rasterizer (llvmpipe, softpipe, ...).
bool openGlIsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Six characters are compared, so the OpenGL ES renderers, whose names start the same, match
  // too.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up through SDL, so the program needs no OpenGL library of its own at link time. It
  // works only while the renderer's context is current.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  // A driver that gives no name is taken for hardware.
  if (!name) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, software)) return true;
  return false;
}

// The desktop's usable area on a display (less panels and docks); none on SDL's stand-in displays (offscreen,
// dummy), whose size is made up.
std::optional<DesktopRect> usableArea(int display) {
  const std::string driver = SDL_GetCurrentVideoDriver();
  SDL_Rect r;
  if (driver == "offscreen" || driver == "dummy" || SDL_GetDisplayUsableBounds(display, &r) != 0) return std::nullopt;
  return DesktopRect{r.x, r.y, r.w, r.h};
}

}  // namespace

// Order matters: the canvas belongs to the renderer, and the renderer draws into the frame or the
// window, so each goes before what it depends on. Any of them can be null when a target was only
// half made.
DrawTarget::~DrawTarget() {
  if (canvas_) SDL_DestroyTexture(canvas_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (frame_) SDL_FreeSurface(frame_);
  if (window_) SDL_DestroyWindow(window_);
}

bool DrawTarget::makeFrame(int width, int height, SDL_Surface* shown) {
  if (!shown) ownPixels_.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
  inWindow_ = shown != nullptr;
  frame_ = SDL_CreateRGBSurfaceWithFormatFrom(shown ? shown->pixels : ownPixels_.data(), width, height, 32, width * 4,
                                              SDL_PIXELFORMAT_ARGB8888);
  renderer_ = frame_ ? SDL_CreateSoftwareRenderer(frame_) : nullptr;
  name_ = "software";
  return renderer_ != nullptr;
}

// window_ stays null here, which makes present do nothing and windowToFrame return its point
// unchanged.
std::unique_ptr<DrawTarget> DrawTarget::offscreen(int width, int height) {
  std::unique_ptr<DrawTarget> t(new DrawTarget());
  t->frameWidth_ = width;
  t->frameHeight_ = height;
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
  // The window manager's frame is not known before the window is shown: first the usable area alone.
  if (const auto usable = usableArea(0))
    if (const auto fit = fitOnDesktop(width, height, *usable, {})) {
      width = fit->width;
      height = fit->height;
    }
  std::unique_ptr<DrawTarget> t(new DrawTarget());
  t->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!t->window_) {
    problem = std::string("the window could not be made: ") + SDL_GetError();
    return nullptr;
  }
  t->fitWithFrame();
  SDL_GetWindowSize(t->window_, &width, &height);
  t->frameWidth_ = width;
  t->frameHeight_ = height;
  const bool chosen = std::getenv("SDL_RENDER_DRIVER") != nullptr;
  if (chosen || hasGpuDevice()) {
    t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (t->renderer_ && !chosen && openGlIsSoftware(t->renderer_)) {
      SDL_DestroyRenderer(t->renderer_);
      t->renderer_ = nullptr;
    }
    if (t->renderer_) {
      t->canvas_ = SDL_CreateTexture(t->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
      if (t->canvas_) SDL_SetTextureBlendMode(t->canvas_, SDL_BLENDMODE_NONE);  // copied to the window as it is
      if (!t->canvas_ || SDL_SetRenderTarget(t->renderer_, t->canvas_) != 0) {
        problem = std::string("the window's canvas could not be made: ") + SDL_GetError();
        return nullptr;
      }
      SDL_RendererInfo info;
      SDL_GetRendererInfo(t->renderer_, &info);
      t->name_ = info.name;
      return t;
    }
  }
  // Else SDL backs the window's surface with an OpenGL texture, the software rasterizer's cost all over again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* shown = SDL_GetWindowSurface(t->window_);
  if (!t->makeFrame(width, height, shown && fitsInto(shown, width, height) ? shown : nullptr)) {
    problem = std::string("the window's renderer could not be made: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetSurfaceBlendMode(t->frame_, SDL_BLENDMODE_NONE);  // copied to the window as it is
  return t;
}

void DrawTarget::fitWithFrame() {
  // A window manager sets the frame's extents as it takes the window on, before the map that showing waited for.
  SDL_PumpEvents();
  FrameEdges frame;
  if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) return;
  const auto usable = usableArea(SDL_GetWindowDisplayIndex(window_));
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const auto fit = usable ? fitOnDesktop(w, h, *usable, frame) : std::nullopt;
  if (!fit) return;
  SDL_SetWindowSize(window_, fit->width, fit->height);
  SDL_SetWindowPosition(window_, fit->x, fit->y);
}

void DrawTarget::present() {
  if (!window_) return;
  if (!frame_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);  // the window's, now that the canvas is no longer the target
    const SDL_Rect place = placeInWindow(w, h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, canvas_, nullptr, &place);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, canvas_);
    return;
  }
  // Drawn in the window's pixels: they only need showing, unless the window was resized since, which SDL tells by
  // refusing; its old pixels last until the window's surface is next asked for.
  if (inWindow_ && SDL_UpdateWindowSurface(window_) == 0) return;
  if (inWindow_) drawInOwnPixels();
  SDL_Surface* shown = SDL_GetWindowSurface(window_);  // made anew by SDL after a resize
  if (!shown) return;
  if (fitsInto(shown, frameWidth_, frameHeight_)) {
    drawInto(shown);
  } else {  // black bars round the scaled frame
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
    SDL_Rect place = placeInWindow(shown->w, shown->h);
    SDL_BlitScaled(frame_, nullptr, shown, &place);
  }
  SDL_UpdateWindowSurface(window_);
}

bool DrawTarget::fitsInto(const SDL_Surface* shown, int width, int height) {
  const SDL_PixelFormat* f = shown->format;
  return shown->w == width && shown->h == height && shown->pitch == width * 4 && f->BytesPerPixel == 4 &&
         f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu;
}

void DrawTarget::drawInto(SDL_Surface* shown) {
  std::memcpy(shown->pixels, frame_->pixels, static_cast<std::size_t>(frame_->pitch) * frame_->h);
  frame_->pixels = shown->pixels;  // the renderer draws through the frame surface, wherever its pixels lie
  std::vector<std::uint32_t>().swap(ownPixels_);
  inWindow_ = true;
}

void DrawTarget::drawInOwnPixels() {
  const auto* shown = static_cast<const std::uint32_t*>(frame_->pixels);
  ownPixels_.assign(shown, shown + static_cast<std::size_t>(frame_->w) * frame_->h);
  frame_->pixels = ownPixels_.data();
  inWindow_ = false;
}

// Centres the scaled frame. At a scale of 2 a 320 by 480 frame in an 800 by 960 window is 640 by
// 960, placed at x 80, y 0. Sides of at least 1 keep windowToFrame from dividing by zero.
SDL_Rect DrawTarget::placeInWindow(int windowWidth, int windowHeight) const {
  const double s = letterbox(windowWidth, windowHeight, frameWidth_, frameHeight_).scale;
  const int w = std::max(1, static_cast<int>(std::lround(frameWidth_ * s)));
  const int h = std::max(1, static_cast<int>(std::lround(frameHeight_ * s)));
  return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

Point DrawTarget::windowToFrame(double x, double y) const {
  if (!window_) return {x, y};
  int w = 0, h = 0;
  // The window's size in its own units, which is what mouse positions use, and not the renderer's
  // pixels.
  SDL_GetWindowSize(window_, &w, &h);
  const SDL_Rect place = placeInWindow(w, h);
  // Undoes placeInWindow: in that same example x 400 gives (400 - 80) * 320 / 640 = 160. A point
  // in the bars falls outside the frame, as x 40 gives -20, and isn't clamped.
  return {(x - place.x) * frameWidth_ / place.w, (y - place.y) * frameHeight_ / place.h};
}

}  // namespace engine
