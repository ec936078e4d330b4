#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/asset_folder.hpp"
#include "app/command_line.hpp"
#include "app/dump.hpp"
#include "app/game.hpp"
#include "engine/platform/program_folder.hpp"
#include "engine/platform/runtime.hpp"

namespace {

// Far more than any script of events needs; a longer file (or an endless one) is no script.
constexpr std::size_t kLargestScriptBytes = 64 << 20;
// Besides 0, 1 (no window to play in, or the data folder in use) and 2 (a bad argument or script line).
constexpr int kExitOutputFailed = 3;
constexpr int kExitNoArt = 4;

std::optional<std::string> readScript(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kLargestScriptBytes) return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const app::ParseOutcome parsed = app::parseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
    return parsed.exitCode;
  }
  const app::CommandLine& cl = *parsed.options;

  // Said once here rather than once for each file the scenes would fail to load.
  const app::AssetSearch art =
      app::findAssets(app::assetFolders(std::getenv("GLOMBLE_ASSET_DIR"), engine::programFolder()));
  if (!art.found) {
    std::fprintf(stderr, "glomble: %s\n", art.problem.c_str());
    return kExitNoArt;
  }
  engine::RuntimeOptions ro = app::runtimeOptions(cl, art.found->string());
  if (cl.script) {
    const auto text = readScript(*cl.script);
    if (!text) {
      std::fprintf(stderr, "glomble: %s: not a readable script of at most %zu MiB\n", cl.script->c_str(),
                   kLargestScriptBytes >> 20);
      return 2;
    }
    engine::ScriptParse script = engine::parseScript(*text);
    if (!script.error.empty()) {
      std::fprintf(stderr, "glomble: %s: %s\n", cl.script->c_str(), script.error.c_str());
      return 2;
    }
    ro.script = std::move(script.events);
  }
  const bool dumps = cl.dump || std::any_of(ro.script.begin(), ro.script.end(), [](const engine::ScriptEvent& e) {
                       return e.kind == engine::ScriptEvent::Kind::Dump;
                     });

  engine::Runtime rt(std::move(ro));
  if (!cl.headless && !rt.windowProblem().empty()) {
    std::fprintf(stderr, "glomble: no window to play in (%s); --headless runs without one\n",
                 rt.windowProblem().c_str());
    return 1;
  }
  // Two runs on one folder would undo each other's writes; taken before anything in it is touched.
  if (rt.documents().claim() == engine::FolderLock::State::InUse) {
    std::fprintf(stderr, "glomble: the data folder \"%s\" is in use by another run of the game\n",
                 rt.documents().folder().c_str());
    return 1;
  }
  // Only a dump shows the scene requests: without one a long run keeps none of them.
  rt.scenes().recordRequests(dumps);
  rt.dumpHandler = [](const std::string& file) {
    return app::writeDump(file, app::makeDump(engine::runtime(), app::gameState()));
  };
  app::startGame(rt, cl);
  if (cl.scene && !rt.scenes().isRegistered(*cl.scene)) {
    std::fprintf(stderr, "glomble: --scene: no scene is named \"%s\"\n", cl.scene->c_str());
    return 2;
  }
  int code = rt.run();
  bool written = !rt.outputFailed();
  if (cl.screenshot && !rt.screenshot(*cl.screenshot)) written = false;
  if (cl.dump && !app::writeDump(*cl.dump, app::makeDump(rt, app::gameState()))) written = false;
  if (!rt.scriptError().empty()) std::fprintf(stderr, "glomble: %s\n", rt.scriptError().c_str());
  if (code == 0 && !written) code = kExitOutputFailed;
  return code;
}
