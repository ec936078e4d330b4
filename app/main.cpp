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
#include "engine/core/printable.hpp"
#include "engine/platform/program_folder.hpp"
#include "engine/platform/runtime.hpp"

namespace {

// Far more than any script of events needs; a longer file (or an endless one) is no script.
constexpr std::size_t kLargestScriptBytes = 64 << 20;
// Besides 0, 1 (no window to play in, or the data folder in use) and 2 (a bad argument or script line).
constexpr int kExitOutputFailed = 3;
constexpr int kExitNoArt = 4;

// One line on stderr; the names and texts it echoes may hold any bytes.
void say(const std::string& message) { std::fprintf(stderr, "%s\n", engine::printable(message).c_str()); }

std::optional<std::string> readScript(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char chunk[1 << 16];
  // The last read usually comes up short and sets the fail state, yet its bytes count, so gcount
  // is tested too. A file of 70000 bytes gives 65536, then 4464, then 0, which ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk, so an endless input is dropped at most one chunk past the limit.
    if (text.size() > kLargestScriptBytes) return std::nullopt;
  }
  // End of file and a read error both end the loop; only bad tells them apart, so half a script is
  // never returned as a whole one.
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const app::ParseOutcome parsed = app::parseCommandLine(argc, argv);
  if (!parsed.options) {
    if (parsed.exitCode == 0)
      std::printf("%s\n", parsed.message.c_str());
    else
      say(parsed.message);
    return parsed.exitCode;
  }
  const app::CommandLine& cl = *parsed.options;

  // Said once here rather than once for each file the scenes would fail to load.
  const app::AssetSearch art =
      app::findAssets(app::assetFolders(std::getenv("GLOMBLE_ASSET_DIR"), engine::programFolder()));
  if (!art.found) {
    say("glomble: " + art.problem);
    return kExitNoArt;
  }
  engine::RuntimeOptions ro = app::runtimeOptions(cl, art.found->string());
  if (cl.script) {
    const auto text = readScript(*cl.script);
    if (!text) {
      say("glomble: " + *cl.script + ": not a readable script of at most " +
          std::to_string(kLargestScriptBytes >> 20) + " MiB");
      return 2;
    }
    engine::ScriptParse script = engine::parseScript(*text);
    if (!script.error.empty()) {
      say("glomble: " + *cl.script + ": " + script.error);
      return 2;
    }
    ro.script = std::move(script.events);
  }
  const bool dumps = cl.dump || std::any_of(ro.script.begin(), ro.script.end(), [](const engine::ScriptEvent& e) {
                       return e.kind == engine::ScriptEvent::Kind::Dump;
                     });

  engine::Runtime rt(std::move(ro));
  if (!cl.headless && !rt.windowProblem().empty()) {
    say("glomble: no window to play in (" + rt.windowProblem() + "); --headless runs without one");
    return 1;
  }
  app::registerScenes(rt.scenes());
  // A bad argument, said before the data folder is touched.
  if (cl.scene && !rt.scenes().isRegistered(*cl.scene)) {
    say("glomble: --scene wants the name of a scene (" + app::sceneNamesText(rt.scenes()) + "), got \"" + *cl.scene + "\"");
    return 2;
  }
  // Two runs on one folder would undo each other's writes; taken before anything in it is touched.
  if (rt.documents().claim() == engine::FolderLock::State::InUse) {
    say("glomble: the data folder \"" + rt.documents().folder().string() + "\" is in use by another run of the game");
    return 1;
  }
  // Only a dump shows the scene requests: without one a long run keeps none of them.
  rt.scenes().recordRequests(dumps);
  rt.dumpHandler = [](const std::string& file) {
    return app::writeDump(file, app::makeDump(engine::runtime(), app::gameState()));
  };
  app::startGame(rt, cl);
  int code = rt.run();
  bool written = !rt.outputFailed();
  if (cl.screenshot && !rt.screenshot(*cl.screenshot)) written = false;
  if (cl.dump && !app::writeDump(*cl.dump, app::makeDump(rt, app::gameState()))) written = false;
  if (!rt.scriptError().empty()) say("glomble: " + rt.scriptError());
  if (code == 0 && !written) code = kExitOutputFailed;
  return code;
}
