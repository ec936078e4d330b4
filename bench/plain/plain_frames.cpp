// The yardstick of the game's memory and frame times: a plain SDL2 program, no engine, that draws the frames
// record_frames wrote, in a window of their size, through SDL's software renderer. Each image file is loaded with
// SDL_image at its first draw and kept, once; every draw is SDL's own (SDL_RenderCopyExF, SDL_RenderFillRect,
// SDL_RenderGeometry). The frames follow one another unpaced; at the end it prints
//   plain frames: N frames, work median … ms, longest … ms
// where a frame's work runs from its clear to the end of its present.
//   plain_frames FOLDER
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct File {
  std::string path;
  bool turned = false;
  SDL_Texture* texture = nullptr;
};

// A quarter turn clockwise: the left column becomes the top row. Takes the surface.
SDL_Surface* turned(SDL_Surface* s) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return nullptr;
  SDL_Surface* t = SDL_CreateRGBSurfaceWithFormat(0, argb->h, argb->w, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; t && y < t->h; ++y)
    for (int x = 0; x < t->w; ++x)
      std::memcpy(static_cast<Uint8*>(t->pixels) + y * t->pitch + x * 4,
                  static_cast<const Uint8*>(argb->pixels) + (argb->h - 1 - x) * argb->pitch + y * 4, 4);
  SDL_FreeSurface(argb);
  return t;
}

SDL_Texture* load(SDL_Renderer* renderer, File& f) {
  if (f.texture) return f.texture;
  SDL_Surface* s = IMG_Load(f.path.c_str());
  if (s && f.turned) s = turned(s);
  if (!s) {
    std::fprintf(stderr, "plain_frames: %s: %s\n", f.path.c_str(), IMG_GetError());
    return nullptr;
  }
  f.texture = SDL_CreateTextureFromSurface(renderer, s);
  SDL_FreeSurface(s);
  if (f.texture) SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_BLEND);
  return f.texture;
}

SDL_Color colour(std::istream& in) {
  int r = 0, g = 0, b = 0, a = 0;
  in >> r >> g >> b >> a;
  return SDL_Color{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: plain_frames FOLDER\n");
    return 2;
  }
  std::ifstream list(std::string(argv[1]) + "/frames.txt");
  std::string line, word;
  int width = 0, height = 0;
  if (!std::getline(list, line) || !(std::istringstream(line) >> word >> width >> height) || word != "window") {
    std::fprintf(stderr, "plain_frames: %s/frames.txt is no list of frames\n", argv[1]);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "plain_frames: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  // The window's pixels in X's shared memory, as the game's are, not behind an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("plain frames", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "plain_frames: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

  std::map<int, File> files;
  std::vector<double> work;
  Clock::time_point started;
  bool inFrame = false;
  auto endFrame = [&] {
    if (!inFrame) return;
    SDL_RenderPresent(renderer);
    work.push_back(ms(Clock::now() - started));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  };
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  while (std::getline(list, line)) {
    std::istringstream in(line);
    in >> word;
    if (word == "file") {
      int id = 0, turn = 0;
      in >> id >> turn >> std::ws;
      File& f = files[id];
      std::getline(in, f.path);
      f.turned = turn != 0;
    } else if (word == "frame") {
      endFrame();
      started = Clock::now();
      inFrame = true;
      const SDL_Color c = colour(in);
      SDL_RenderSetClipRect(renderer, nullptr);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
      SDL_RenderClear(renderer);
    } else if (word == "image") {
      int id = 0;
      SDL_Rect part;
      double cx = 0, cy = 0, w = 0, h = 0, degrees = 0;
      in >> id >> part.x >> part.y >> part.w >> part.h >> cx >> cy >> w >> h >> degrees;
      const SDL_Color mod = colour(in);
      SDL_Texture* t = files.contains(id) ? load(renderer, files[id]) : nullptr;
      if (!t) continue;
      SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
      SDL_SetTextureAlphaMod(t, mod.a);
      const SDL_FRect box{static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2), static_cast<float>(w),
                          static_cast<float>(h)};
      SDL_RenderCopyExF(renderer, t, &part, &box, degrees, nullptr, SDL_FLIP_NONE);
    } else if (word == "rect") {
      SDL_Rect r;
      in >> r.x >> r.y >> r.w >> r.h;
      const SDL_Color c = colour(in);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer, &r);
    } else if (word == "polygon") {
      const SDL_Color c = colour(in);
      std::size_t n = 0;
      in >> n;
      vertices.clear();
      indices.clear();
      for (std::size_t i = 0; i < n; ++i) {
        SDL_Vertex v{{0, 0}, c, {0, 0}};
        in >> v.position.x >> v.position.y;
        vertices.push_back(v);
        if (i >= 2) indices.insert(indices.end(), {0, static_cast<int>(i) - 1, static_cast<int>(i)});
      }
      SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size()));
    } else if (word == "clip") {
      SDL_Rect r;
      if (in >> r.x >> r.y >> r.w >> r.h)
        SDL_RenderSetClipRect(renderer, &r);
      else
        SDL_RenderSetClipRect(renderer, nullptr);
    }
  }
  endFrame();

  std::string summary = "plain frames: " + std::to_string(work.size()) + " frames";
  if (!work.empty()) {
    const double longest = *std::max_element(work.begin(), work.end());
    std::nth_element(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(work.size() / 2), work.end());
    char figures[96];
    std::snprintf(figures, sizeof figures, ", work median %.1f ms, longest %.1f ms", work[work.size() / 2], longest);
    summary += figures;
  }
  std::printf("%s\n", summary.c_str());
  for (auto& [id, f] : files)
    if (f.texture) SDL_DestroyTexture(f.texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  IMG_Quit();
  SDL_Quit();
  return 0;
}
