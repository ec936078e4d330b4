/*
 * Turns the program's arguments into a CommandLine of checked values, or into a message and an
 * exit code. CLI11 does the first pass: flags and plain texts go straight into the result, while
 * sizes, seed and run time are first held as text. A second pass converts those texts with the
 * helpers, which yield nothing for a malformed or out-of-range value, and the first bad one ends
 * parsing with a message quoting it. The options are filled in last, so a caller that finds them
 * set knows every step before has passed.
 */
#include "app/command_line.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/platform/script.hpp"
#include "engine/platform/wall_clock.hpp"

namespace app {
namespace {

// Limits --content and --inches as well as --window, since all three go through parsePair.
constexpr double kLargestSide = 16384;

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

}  // namespace

// Doesn't print or exit; the caller acts on the outcome. A help request leaves options empty with
// exit code 0, and a bad argument leaves them empty with 2.
ParseOutcome parseCommandLine(int argc, const char* const* argv) {
  CLI::App cli{"Glomble: a slingshot physics puzzle in twenty levels"};
  CommandLine o;
  // Texts, checked below: an empty one is as bad as any other text that is no value.
  std::optional<std::string> window, content, inches, seed, runMs;
  std::string adsFail;
  cli.add_flag("--headless", o.headless, "Run without a window, audio device or GPU");
  cli.add_option("--data-dir", o.dataDir, "Folder of the stored values");
  cli.add_option("--window", window, "Screen size in pixels, WxH (landscape)");
  cli.add_option("--content", content, "Force the content area, WxH");
  cli.add_option("--model", o.model, "Device model name");
  cli.add_flag("--device", o.device, "Imitate a device instead of the desktop simulator");
  cli.add_option("--inches", inches, "Display size in inches, WxH");
  cli.add_option("--seed", seed, "Seed of the random generator");
  cli.add_option("--today", o.today, "Today's date, YYYY-MM-DD");
  cli.add_option("--script", o.script, "Input script")->check(CLI::ExistingFile);
  cli.add_option("--run-ms", runMs, "Headless: stop after this much game time");
  cli.add_option("--screenshot", o.screenshot, "PNG written at the end of the run");
  cli.add_option("--dump", o.dump, "JSON state written at the end of the run");
  cli.add_option("--ads-fail", adsFail, "Make an ad path fail")->check(CLI::IsMember({"banner", "video-start", "no-video"}));
  cli.add_flag("--debug", o.debug, "Write the game's debug log");
  cli.add_option("--scene", o.scene, "Open this scene after the start, also one that nothing leads to");

  ParseOutcome out;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to stand first, or --help would end
    // as an error with code 2.
    out.message = cli.help();
    return out;
  } catch (const CLI::ParseError& e) {
    out.exitCode = 2;
    out.message = std::string("glomble: ") + e.what();
    return out;
  }
  // Fills the shared outcome and returns a copy, so each check can end the function in one
  // statement. The options are still unset at that point.
  auto bad = [&](const std::string& what) {
    out.exitCode = 2;
    out.message = "glomble: " + what;
    return out;
  };
  if (window) {
    auto p = parsePair<int>(*window);
    if (!p) return bad("--window wants WxH in pixels, got \"" + *window + "\"");
    o.window = *p;
  }
  if (content) {
    auto p = parsePair<int>(*content);
    if (!p) return bad("--content wants WxH, got \"" + *content + "\"");
    o.content = p;
  }
  if (inches) {
    auto p = parsePair<double>(*inches);
    if (!p) return bad("--inches wants WxH, got \"" + *inches + "\"");
    o.inches = p;
  }
  if (seed) {
    std::uint64_t n = 0;
    // Parsed as an unsigned integer, not through a double, which would round seeds above 2^53. A
    // minus sign is invalid here, and 18446744073709551616, one past the top, is out of range.
    const auto [end, ec] = std::from_chars(seed->data(), seed->data() + seed->size(), n);
    if (seed->empty() || ec != std::errc() || end != seed->data() + seed->size())
      return bad("--seed wants a whole number from 0 to 18446744073709551615, got \"" + *seed + "\"");
    o.seed = n;
  }
  if (runMs) {
    o.runMs = runTime(*runMs);
    if (!o.runMs)
      return bad("--run-ms wants a number of ms from 0 to " + std::to_string(std::lround(engine::kLongestRunMs)) +
                 ", got \"" + *runMs + "\"");
  }
  if (!adsFail.empty()) o.adsFail = adsFail;
  // The temporary clock serves only to test the date; the text itself is passed on to the runtime
  // through the options.
  if (o.today && !engine::WallClock().setToday(*o.today))
    return bad("--today wants a day as YYYY-MM-DD, got \"" + *o.today + "\"");
  out.options = o;
  return out;
}

}  // namespace app
