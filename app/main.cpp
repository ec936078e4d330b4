#include <clocale>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/command_line.hpp"
#include "app/dump.hpp"
#include "app/game.hpp"
#include "engine/platform/runtime.hpp"

namespace {

std::string assetDir() {
  if (const char* env = std::getenv("GLOMBLE_ASSET_DIR")) return env;
  return GLOMBLE_DEFAULT_ASSET_DIR;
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

  engine::RuntimeOptions ro = app::runtimeOptions(cl, assetDir());
  if (cl.script) {
    std::ifstream in(*cl.script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    engine::ScriptParse script = engine::parseScript(text.str());
    if (!script.error.empty()) {
      std::fprintf(stderr, "glomble: %s: %s\n", cl.script->c_str(), script.error.c_str());
      return 2;
    }
    ro.script = std::move(script.events);
  }

  engine::Runtime rt(std::move(ro));
  rt.dumpHandler = [](const std::string& file) { app::writeDump(file, app::makeDump(engine::runtime(), app::gameState())); };
  app::startGame(rt, cl);
  if (cl.scene && !rt.scenes().isRegistered(*cl.scene)) {
    std::fprintf(stderr, "glomble: --scene: no scene is named \"%s\"\n", cl.scene->c_str());
    return 2;
  }
  int code = rt.run();
  if (cl.screenshot && !rt.screenshot(*cl.screenshot)) code = code ? code : 1;
  if (cl.dump) app::writeDump(*cl.dump, app::makeDump(rt, app::gameState()));
  if (!rt.scriptError().empty()) std::fprintf(stderr, "glomble: %s\n", rt.scriptError().c_str());
  return code;
}
