#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/display/display.hpp"
#include "engine/display/renderer.hpp"
#include "engine/input/input.hpp"

namespace testing_support {

// A display on an off-screen software renderer, with input and the clock, and no runtime around it.
struct DisplayFixture {
  explicit DisplayFixture(int w = 1425, int h = 900, double pixelsPerUnit = 1.0, std::string assetDir = GLOMBLE_TEST_ASSET_DIR,
                          bool decodeAtFirstDraw = false);
  ~DisplayFixture();

  // Advances one frame: timers, tweens, listeners, sprites.
  void frame();
  void runUntil(double ms);
  // The colour of one pixel after drawing the whole display.
  std::uint32_t pixel(int x, int y);
  // Every pixel (ARGB8888, row by row) of a frame of the whole display, drawn as a run draws it.
  std::vector<std::uint32_t> drawnFrame(engine::Color clear = {0, 0, 0, 1});

  // Owns the off-screen target; declared before the resources so that it outlives their textures.
  struct Target {
    Target(int w, int h);
    ~Target();
    SDL_Surface* surface;
    SDL_Renderer* sdl;
  };

  engine::Core core;
  Target target;
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  engine::Resources resources;
  engine::Display display;
  engine::Renderer renderer;
  engine::Input input;
};

}  // namespace testing_support
