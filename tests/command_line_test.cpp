// The command line, read in-process: every bad argument is exit 2 naming it, never an exception.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.hpp"

namespace {

// Puts the program name in front, as a real argv has it. The pointers borrow from args, which
// outlives the call.
app::ParseOutcome parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"glomble"};
  for (const auto& a : args) argv.push_back(a.c_str());
  return app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineParse, BadValuesExitWithTwoAndNameTheirFlag) {
  const std::string digits310(310, '9'), digits30000(30000, '9'), blanks30000(30000, ' ');
  const std::string tiny = "0." + std::string(400, '0') + "1";
  struct Case {
    std::string flag, value;
  } cases[] = {
      {"--window", ""},          {"--window", "x"},           {"--window", "12by7"},     {"--window", "0x900"},
      {"--window", "16385x10"},  {"--window", "5x"},          {"--window", "x5"},        {"--window", "+5x5"},
      {"--window", "-5x5"},      {"--window", "1e3x5"},       {"--window", "5.5x3"},     {"--window", "5x5x5"},
      {"--window", " 5x5"},      {"--window", "5x5 "},        {"--window", digits310 + "x5"},
      {"--window", digits30000 + "x" + digits30000},          {"--window", blanks30000 + "5x5"},
      {"--content", "0x900"},    {"--content", digits310 + "x" + digits310},
      // Letterboxed into the 1280x720 window, one side would be under a pixel.
      {"--content", "16384x1"},  {"--content", "1281x1"},     {"--content", "1x721"},
      {"--inches", "0x3"},       {"--inches", "5.x3"},        {"--inches", ".5x3"},      {"--inches", "nanx3"},
      {"--inches", digits310 + "x3"},                         {"--inches", tiny + "x3"}, {"--inches", "3x" + tiny},
      {"--inches", digits30000 + ".5x3"},
      {"--run-ms", "nan"},       {"--run-ms", "inf"},         {"--run-ms", "-5"},        {"--run-ms", "1e300"},
      {"--run-ms", "86400001"},  {"--run-ms", ""},            {"--run-ms", "5ms"},       {"--run-ms", "0x10"},
      {"--run-ms", digits310},
      {"--seed", "-1"},          {"--seed", "abc"},           {"--seed", digits310},
      {"--today", "2026-02-30"}, {"--today", ""},             {"--today", digits30000},
      {"--ads-fail", ""},        {"--ads-fail", "sometimes"},
      {"--script", "/no/such/script"},
      {"--data-dir", ""},        {"--model", ""},             {"--screenshot", ""},      {"--dump", ""},
      {"--scene", ""},
  };
  for (const auto& c : cases) {
    const std::string shown = c.flag + " \"" + c.value.substr(0, 40) + (c.value.size() > 40 ? "...\"" : "\"");
    const app::ParseOutcome out = parse({"--headless", c.flag, c.value});
    EXPECT_FALSE(out.options) << shown;
    EXPECT_EQ(out.exitCode, 2) << shown;
    EXPECT_NE(out.message.find(c.flag), std::string::npos) << shown << ": " << out.message.substr(0, 200);
  }
}

TEST(CommandLineParse, GoodValuesAreTaken) {
  const app::ParseOutcome out = parse({"--window", "1423x800", "--content", "1423x1", "--inches", "5.25x0.0001",
                                       "--run-ms", "86400000", "--seed", "18446744073709551615"});
  ASSERT_TRUE(out.options) << out.message;
  EXPECT_EQ(out.options->window, std::make_pair(1423, 800));
  EXPECT_EQ(out.options->content, std::make_pair(1423, 1));
  EXPECT_EQ(out.options->inches, std::make_pair(5.25, 0.0001));
  EXPECT_EQ(out.options->runMs, 86400000.0);
  EXPECT_EQ(out.options->seed, 18446744073709551615ull);
  for (const char* ms : {"0", "1.5", "2500"}) EXPECT_TRUE(parse({"--run-ms", ms}).options) << ms;
  for (const char* content : {"16384x13", "1x720", "1280x1"})
    EXPECT_TRUE(parse({"--content", content}).options) << content;
}

// Each bad argument is told in one line what was expected of it.
TEST(CommandLineParse, AMessageSaysWhatIsExpectedOnOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--no-such-flag"}, "--no-such-flag (glomble --help lists the options)"},
      {{"stray"}, "stray (glomble --help lists the options)"},
      {{"--model"}, "--model wants a device model name such as iPad or iPhone, got nothing"},
      {{"--model", "--device"}, "--model wants a device model name"},
      {{"--data-dir"}, "--data-dir wants a folder, got nothing"},
      {{"--window", "100000x100000"}, "--window wants WxH in pixels, each side from 1 to 16384, got \"100000x100000\""},
      {{"--content", "16384x1"},
       "--content wants WxH that the 1280x720 window can show (at most 1280 times as wide as tall, 720 times as tall "
       "as wide), got \"16384x1\""},
      {{"--window", "100x100", "--content", "101x1"}, "the 100x100 window can show"},
      {{"--ads-fail", "sometimes"}, "--ads-fail wants banner, video-start or no-video, got \"sometimes\""},
      {{"--run-ms"}, "--run-ms wants a number of ms from 0 to 86400000, got nothing"},
  };
  for (const auto& c : cases) {
    const app::ParseOutcome out = parse(c.args);
    EXPECT_EQ(out.exitCode, 2) << c.args[0];
    EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
    EXPECT_EQ(out.message.find('\n'), std::string::npos) << out.message;
  }
}

}  // namespace
