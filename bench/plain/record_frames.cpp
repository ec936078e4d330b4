// Records what each frame of a run of the game draws, for plain_frames to draw again without the engine:
//   record_frames FOLDER [the game's options]
// runs the game headless on the screen the options give (--window, --content, --script, --run-ms, ...) and writes
// FOLDER/frames.txt: the window's size, each image by its file (each text as a PNG of its own in FOLDER, as the
// game rendered it), and every frame's draws in order, in the frame's pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "app/command_line.hpp"
#include "app/game.hpp"
#include "engine/display/draw_log.hpp"
#include "engine/display/renderer.hpp"
#include "engine/platform/runtime.hpp"

namespace fs = std::filesystem;

namespace {

class FrameList : public engine::DrawLog {
public:
  FrameList(const fs::path& folder, int width, int height) : folder_(folder), out_(folder / "frames.txt") {
    out_ << "window " << width << ' ' << height << '\n';
  }
  bool good() const { return static_cast<bool>(out_); }
  bool drewImages() const { return !ids_.empty(); }

  void frame(const SDL_Color& clear) override { out_ << "frame " << colour(clear) << '\n'; }

  void image(const engine::Texture& t, const SDL_Rect& part, engine::Point centre, double w, double h, double degrees,
             const SDL_Color& mod) override {
    const int id = imageId(t);
    if (id < 0) return;
    out_ << "image " << id << ' ' << part.x << ' ' << part.y << ' ' << part.w << ' ' << part.h << ' ' << centre.x << ' '
         << centre.y << ' ' << w << ' ' << h << ' ' << degrees << ' ' << colour(mod) << '\n';
  }

  void rect(const SDL_Rect& r, const SDL_Color& c) override {
    out_ << "rect " << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h << ' ' << colour(c) << '\n';
  }

  void polygon(std::span<const engine::Point> corners, const SDL_Color& c) override {
    out_ << "polygon " << colour(c) << ' ' << corners.size();
    for (const engine::Point& p : corners) out_ << ' ' << p.x << ' ' << p.y;
    out_ << '\n';
  }

  void clip(const SDL_Rect* r) override {
    if (r)
      out_ << "clip " << r->x << ' ' << r->y << ' ' << r->w << ' ' << r->h << '\n';
    else
      out_ << "clip none\n";
  }

private:
  static std::string colour(const SDL_Color& c) {
    return std::to_string(c.r) + ' ' + std::to_string(c.g) + ' ' + std::to_string(c.b) + ' ' + std::to_string(c.a);
  }

  // Each file (or text) once, whichever texture of the game's it comes through; -1 when it has no pixels.
  int imageId(const engine::Texture& t) {
    const auto key = std::make_tuple(t.path.empty() ? "text:" + t.file : t.path, t.turned, t.pixelWidth, t.pixelHeight);
    if (auto it = ids_.find(key); it != ids_.end()) return it->second;
    const int id = static_cast<int>(ids_.size());
    std::string file = t.path;
    if (file.empty()) {  // a text, as the game rendered it
      if (!t.surface()) return -1;
      file = (folder_ / ("text-" + std::to_string(id) + ".png")).string();
      IMG_SavePNG(t.surface(), file.c_str());
    }
    out_ << "file " << id << ' ' << (t.turned ? 1 : 0) << ' ' << file << '\n';
    return ids_[key] = id;
  }

  fs::path folder_;
  std::ofstream out_;
  std::map<std::tuple<std::string, bool, int, int>, int> ids_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: record_frames FOLDER [the game's options]\n");
    return 2;
  }
  const fs::path folder = argv[1];
  fs::create_directories(folder);
  // The folder stands where the program's name would.
  const app::ParseOutcome parsed = app::parseCommandLine(argc - 1, argv + 1);
  if (!parsed.options) {
    std::fprintf(stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }
  app::CommandLine cl = *parsed.options;
  cl.headless = true;
  engine::RuntimeOptions ro = app::runtimeOptions(cl, GLOMBLE_TEST_ASSET_DIR);
  if (cl.script) {
    std::stringstream text;
    text << std::ifstream(*cl.script).rdbuf();
    engine::ScriptParse script = engine::parseScript(text.str());
    if (!script.error.empty()) {
      std::fprintf(stderr, "%s: %s\n", cl.script->c_str(), script.error.c_str());
      return 2;
    }
    ro.script = std::move(script.events);
  }
  engine::Runtime rt(std::move(ro));
  FrameList list(folder, rt.screen().pixelWidth, rt.screen().pixelHeight);
  rt.setAlwaysDraw(true);
  rt.drawer().setDrawLog(&list);
  app::registerScenes(rt.scenes());
  app::startGame(rt, cl);
  const int code = rt.run();
  rt.drawer().setDrawLog(nullptr);
  if (!list.drewImages()) {
    std::fprintf(stderr, "record_frames: no frame drew an image\n");
    return 3;
  }
  return list.good() ? code : 3;
}
