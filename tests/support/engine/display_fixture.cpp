/*
 * Draws a display into memory and steps its clock by hand, so tests can read exact pixels at known
 * times. The resources and the renderer share one software target, the display draws from the
 * resources, and input listens to both display layers. Stepping a frame moves time without
 * drawing; reading pixels draws without moving time.
 */
#include "tests/support/engine/display_fixture.hpp"

namespace testing_support {

DisplayFixture::Target::Target(int w, int h)
    : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)), sdl(SDL_CreateSoftwareRenderer(surface)) {
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

DisplayFixture::Target::~Target() {
  // The renderer draws into the surface, so it has to go first.
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

DisplayFixture::DisplayFixture(int w, int h, double pixelsPerUnit, std::string assetDir, bool decodeAtFirstDraw)
    : target(static_cast<int>(w * pixelsPerUnit), static_cast<int>(h * pixelsPerUnit)),
      surface(target.surface),
      sdl(target.sdl),
      resources(sdl, std::move(assetDir), pixelsPerUnit,
                decodeAtFirstDraw ? engine::Resources::Decoding::AtFirstDraw : engine::Resources::Decoding::AtLoad),
      display(resources),
      renderer(sdl, surface) {
  input.setRoots({&display.systemLayer(), &display.stage()});
}

DisplayFixture::~DisplayFixture() {
  display.stage().removeAll();
  display.systemLayer().removeAll();
}

void DisplayFixture::frame() {
  core.timers.runDue();
  core.tweens.step();
  core.frames.run();
  display.animateSprites(core.nowMs());
  core.clock.advance();
}

// Stops at the first frame time that reaches ms; the epsilon keeps rounding in the summed frame
// times from adding one more frame.
void DisplayFixture::runUntil(double ms) {
  while (core.nowMs() + engine::kTimeEpsilonMs < ms) frame();
}

std::uint32_t DisplayFixture::pixel(int x, int y) {
  renderer.clear({0, 0, 0, 1});
  const double s = resources.pixelsPerUnit();
  display.draw(renderer, engine::Affine::scale(s, s));
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
  // x and y are target pixels, not display units: at 2 pixels per unit, unit (10, 5) is read at
  // (20, 10). The mask drops alpha and leaves 0xRRGGBB.
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

std::vector<std::uint32_t> DisplayFixture::drawnFrame(engine::Color clear) {
  renderer.beginFrame(clear);
  const double s = resources.pixelsPerUnit();
  display.draw(renderer, engine::Affine::scale(s, s));
  renderer.endFrame();
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    // Pitch counts bytes and can exceed the width times four, so each row is located by pitch and
    // copied on its own.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
    pixels.insert(pixels.end(), row, row + surface->w);
  }
  return pixels;
}

}  // namespace testing_support
