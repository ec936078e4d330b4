// Filtering an image to the size it is drawn at, as a frame that first draws it does: the ground of the levels
// (its double-resolution file) enlarged for a 3840 x 2160 window and shrunk for a 1280 x 720 one, and one
// frame of the left-hand waterfall for the same two windows.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/display/filtered_scale.hpp"

namespace {

void filtered(benchmark::State& state, const char* file, SDL_Rect rect, int w, int h) {
  SDL_Surface* image = IMG_Load((std::string(GLOMBLE_TEST_ASSET_DIR) + "/" + file).c_str());
  if (!image) return state.SkipWithError(("no " + std::string(file)).c_str());
  if (rect.w == 0) rect = {0, 0, image->w, image->h};
  for (auto _ : state) SDL_FreeSurface(engine::filteredCopy(image, rect, w, h));
  state.counters["output_Mpx"] = w * h / 1e6;
  SDL_FreeSurface(image);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_FilteredCopy/ground_3840x2160", filtered, "ground1@2x.png", SDL_Rect{}, 3848, 2430)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_FilteredCopy/ground_1280x720", filtered, "ground1.png", SDL_Rect{}, 1283, 810)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_FilteredCopy/waterfall_frame_3840x2160", filtered, "cascadai@2x.png",
                               SDL_Rect{4, 4, 466, 1198}, 629, 1617)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_FilteredCopy/waterfall_frame_1280x720", filtered, "cascadai.png", SDL_Rect{2, 2, 233, 599},
                               210, 539)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
