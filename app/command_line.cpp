#include "app/command_line.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

#include "engine/platform/wall_clock.hpp"

namespace app {
namespace {

template <class T>
std::optional<std::pair<T, T>> parsePair(const std::string& text) {
  static const std::regex whole(R"(^(\d+)x(\d+)$)");
  static const std::regex real(R"(^(\d+(?:\.\d+)?)x(\d+(?:\.\d+)?)$)");
  std::smatch m;
  if (!std::regex_match(text, m, std::is_integral_v<T> ? whole : real)) return std::nullopt;
  const double a = std::stod(m[1]), b = std::stod(m[2]);
  if (a <= 0 || b <= 0 || a > 16384 || b > 16384) return std::nullopt;
  return std::make_pair(static_cast<T>(a), static_cast<T>(b));
}

}  // namespace

ParseOutcome parseCommandLine(int argc, const char* const* argv) {
  CLI::App cli{"Glomble: a slingshot physics puzzle in twenty levels"};
  CommandLine o;
  std::string window, content, inches, adsFail;
  cli.add_flag("--headless", o.headless, "Run without a window, audio device or GPU");
  cli.add_option("--data-dir", o.dataDir, "Folder of the stored values");
  cli.add_option("--window", window, "Screen size in pixels, WxH (landscape)");
  cli.add_option("--content", content, "Force the content area, WxH");
  cli.add_option("--model", o.model, "Device model name");
  cli.add_flag("--device", o.device, "Imitate a device instead of the desktop simulator");
  cli.add_option("--inches", inches, "Display size in inches, WxH");
  cli.add_option("--seed", o.seed, "Seed of the random generator");
  cli.add_option("--today", o.today, "Today's date, YYYY-MM-DD");
  cli.add_option("--script", o.script, "Input script")->check(CLI::ExistingFile);
  cli.add_option("--run-ms", o.runMs, "Headless: stop after this much game time")->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", o.screenshot, "PNG written at the end of the run");
  cli.add_option("--dump", o.dump, "JSON state written at the end of the run");
  cli.add_option("--ads-fail", adsFail, "Make an ad path fail")->check(CLI::IsMember({"banner", "video-start", "no-video"}));
  cli.add_flag("--debug", o.debug, "Write the game's debug log");
  cli.add_option("--scene", o.scene, "Open this scene after the start, also one that nothing leads to");

  ParseOutcome out;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out.message = cli.help();
    return out;
  } catch (const CLI::ParseError& e) {
    out.exitCode = 2;
    out.message = std::string("glomble: ") + e.what();
    return out;
  }
  auto bad = [&](const std::string& what) {
    out.exitCode = 2;
    out.message = "glomble: " + what;
    return out;
  };
  if (!window.empty()) {
    auto p = parsePair<int>(window);
    if (!p) return bad("--window wants WxH in pixels, got \"" + window + "\"");
    o.window = *p;
  }
  if (!content.empty()) {
    auto p = parsePair<int>(content);
    if (!p) return bad("--content wants WxH, got \"" + content + "\"");
    o.content = p;
  }
  if (!inches.empty()) {
    auto p = parsePair<double>(inches);
    if (!p) return bad("--inches wants WxH, got \"" + inches + "\"");
    o.inches = p;
  }
  if (!adsFail.empty()) o.adsFail = adsFail;
  if (o.today && !engine::WallClock().setToday(*o.today))
    return bad("--today wants a day as YYYY-MM-DD, got \"" + *o.today + "\"");
  out.options = o;
  return out;
}

}  // namespace app
