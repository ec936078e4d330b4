#include "app/command_line.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <tuple>

#include "engine/platform/script.hpp"
#include "engine/platform/wall_clock.hpp"

namespace app {
namespace {

constexpr int kLargestSide = 16384;

// Digits, and with `decimals` an optional point followed by digits; any other text (also an empty one)
// is none. A plain scan: an argument of any length costs one pass.
std::optional<double> plainNumber(std::string_view s, bool decimals) {
  std::size_t i = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  // At least one digit must come before the point, so ".5" is refused here and "5." by the
  // fraction check below.
  if (i == 0) return std::nullopt;
  if (decimals && i < s.size() && s[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == fraction) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  double v = 0;
  // The scan has already shut out signs, exponents, "inf" and "nan", which from_chars would partly
  // accept. What can still fail is size: a few hundred nines are all digits but exceed a double.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "WxH", each side above 0 and at most kLargestSide.
template <class T>
std::optional<std::pair<T, T>> parsePair(std::string_view text) {
  // The first x splits the text: in "1280x720" it is at 4, giving "1280" and "720". A second x
  // stays in the right half, where the digit scan refuses it.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  constexpr bool decimals = !std::is_integral_v<T>;
  const auto a = plainNumber(text.substr(0, x), decimals), b = plainNumber(text.substr(x + 1), decimals);
  // The range is checked on the doubles, before the cast, so a long row of digits can't overflow
  // an int. Whole-number pairs refuse a point in plainNumber, so their cast drops no fraction.
  if (!a || !b || *a <= 0 || *b <= 0 || *a > kLargestSide || *b > kLargestSide) return std::nullopt;
  return std::make_pair(static_cast<T>(*a), static_cast<T>(*b));
}

// Game time in ms: a finite number from 0 to the longest run.
std::optional<double> runTime(const std::string& text) {
  double v = 0;
  // Unlike plainNumber this takes exponents, so "1e3" is 1000 ms. from_chars also reads "inf" and
  // "nan" without an error, hence the isfinite test; comparing end with the text's end refuses
  // trailing characters, as in "500ms".
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0 ||
      v > engine::kLongestRunMs)
    return std::nullopt;
  return v;
}

// "FLAG wants WHAT, got "TEXT"": what a bad value is told, on one line.
std::string wanted(const std::string& flag, const std::string& what, const std::string& given) {
  return flag + " wants " + what + (given.empty() ? ", got nothing" : ", got \"" + given + "\"");
}

// Letterboxed into the window, each side of the content area must cover a pixel at least.
bool drawable(std::pair<int, int> content, std::pair<int, int> window) {
  const auto [w, h] = content;
  return w <= static_cast<long long>(h) * window.first && h <= static_cast<long long>(w) * window.second;
}

}  // namespace

ParseOutcome parseCommandLine(int argc, const char* const* argv) {
  CLI::App cli{"Glomble: a slingshot physics puzzle in twenty levels"};
  CommandLine o;
  // Texts, checked below: a missing or empty one is as bad as any other text that is no value.
  std::optional<std::string> dataDir, window, content, model, inches, seed, today, script, runMs, screenshot, dump,
      adsFail, scene;
  auto text = [&](const char* flag, std::optional<std::string>& into, const char* help) {
    cli.add_option(flag, into, help)->expected(0, 1);
  };
  cli.add_flag("--headless", o.headless, "Run without a window, audio device or GPU");
  text("--data-dir", dataDir, "Folder of the stored values");
  text("--window", window, "Screen size in pixels, WxH (landscape)");
  text("--content", content, "Force the content area, WxH");
  text("--model", model, "Device model name (iPad, iPhone, anything else: Android)");
  cli.add_flag("--device", o.device, "Imitate a device instead of the desktop simulator");
  text("--inches", inches, "Display size in inches, WxH");
  text("--seed", seed, "Seed of the random generator");
  text("--today", today, "Today's date, YYYY-MM-DD");
  text("--script", script, "Input script");
  text("--run-ms", runMs, "Headless: stop after this much game time");
  text("--screenshot", screenshot, "PNG written at the end of the run");
  text("--dump", dump, "JSON state written at the end of the run");
  text("--ads-fail", adsFail, "Make an ad path fail: banner, video-start or no-video");
  cli.add_flag("--debug", o.debug, "Write the game's debug log");
  text("--scene", scene, "Open this scene after the start, also one that nothing leads to");

  ParseOutcome out;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out.message = cli.help();
    return out;
  } catch (const CLI::ParseError& e) {
    out.exitCode = 2;
    out.message = std::string("glomble: ") + e.what() + " (glomble --help lists the options)";
    return out;
  }
  auto bad = [&](const std::string& what) {
    out.exitCode = 2;
    out.message = "glomble: " + what;
    return out;
  };
  const std::string side = "each side from 1 to " + std::to_string(kLargestSide);
  // Options whose value is any text but none.
  for (const auto& [flag, value, what] : {std::tuple{"--data-dir", &dataDir, "a folder"},
                                          std::tuple{"--model", &model, "a device model name such as iPad or iPhone"},
                                          std::tuple{"--screenshot", &screenshot, "a PNG file to write"},
                                          std::tuple{"--dump", &dump, "a JSON file to write"},
                                          std::tuple{"--scene", &scene, "the name of a scene"}})
    if (*value && (*value)->empty()) return bad(wanted(flag, what, ""));
  o.dataDir = dataDir;
  o.model = model;
  o.screenshot = screenshot;
  o.dump = dump;
  o.scene = scene;
  if (window) {
    auto p = parsePair<int>(*window);
    if (!p) return bad(wanted("--window", "WxH in pixels, " + side, *window));
    o.window = *p;
  }
  if (content) {
    auto p = parsePair<int>(*content);
    if (!p) return bad(wanted("--content", "WxH, " + side, *content));
    if (!drawable(*p, o.window))
      return bad(wanted("--content",
                        "WxH that the " + std::to_string(o.window.first) + "x" + std::to_string(o.window.second) +
                            " window can show (at most " + std::to_string(o.window.first) + " times as wide as tall, " +
                            std::to_string(o.window.second) + " times as tall as wide)",
                        *content));
    o.content = p;
  }
  if (inches) {
    auto p = parsePair<double>(*inches);
    if (!p)
      return bad(wanted("--inches", "WxH in inches, each side above 0 and at most " + std::to_string(kLargestSide),
                        *inches));
    o.inches = p;
  }
  if (seed) {
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(seed->data(), seed->data() + seed->size(), n);
    if (seed->empty() || ec != std::errc() || end != seed->data() + seed->size())
      return bad(wanted("--seed", "a whole number from 0 to 18446744073709551615", *seed));
    o.seed = n;
  }
  if (runMs) {
    o.runMs = runTime(*runMs);
    if (!o.runMs)
      return bad(wanted("--run-ms", "a number of ms from 0 to " + std::to_string(std::lround(engine::kLongestRunMs)),
                        *runMs));
  }
  if (script) {
    std::error_code ec;
    if (!std::filesystem::exists(*script, ec)) return bad(wanted("--script", "a script file that is there", *script));
    o.script = script;
  }
  if (adsFail) {
    if (*adsFail != "banner" && *adsFail != "video-start" && *adsFail != "no-video")
      return bad(wanted("--ads-fail", "banner, video-start or no-video", *adsFail));
    o.adsFail = adsFail;
  }
  if (today) {
    if (!engine::WallClock().setToday(*today)) return bad(wanted("--today", "a day as YYYY-MM-DD", *today));
    o.today = today;
  }
  out.options = o;
  return out;
}

}  // namespace app
