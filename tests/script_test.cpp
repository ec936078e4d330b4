// The input script's text: phases are read here, and only here, into the engine's phase types.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/script.hpp"

using namespace engine;

namespace {

// Six lines give six events, so the checks can index them in order: the touches at 0 to 3, the
// keys at 4 and 5.
TEST(ScriptParse, TouchAndKeyPhasesAreReadIntoTheirTypes) {
  const ScriptParse p = parseScript(
      "10 touch began 1 2\n20 touch moved 3 4 2\n30 touch ended 5 6\n40 touch cancelled 7 8 1\n"
      "50 key down escape\n60 key up +\n");
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.events.size(), 6u);
  const TouchPhase touches[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.events[i].kind, ScriptEvent::Kind::Touch);
    EXPECT_EQ(p.events[i].touchPhase, touches[i]) << "line " << i + 1;
  }
  // The number after the coordinates is the touch's id; the fourth line ends in 1.
  EXPECT_EQ(p.events[3].id, 1);
  EXPECT_EQ(p.events[4].keyPhase, KeyPhase::Down);
  EXPECT_EQ(p.events[4].text, "escape");
  EXPECT_EQ(p.events[5].keyPhase, KeyPhase::Up);
  EXPECT_EQ(p.events[5].text, "+");
}

TEST(ScriptParse, APhaseOfNoKnownNameIsABadLine) {
  // For touch and for key alike: a wrong word, a wrong capital letter and a phase left out.
  for (const char* line : {"100 touch pressed 1 2", "100 touch Began 1 2", "100 touch 1 2", "100 key pressed m",
                           "100 key Up m", "100 key escape"}) {
    const ScriptParse p = parseScript(std::string("# first\n") + line + "\n");
    // With a start position of 0, rfind() matches at the very beginning or not at all. The "#
    // first" line is counted too, which makes the bad line number 2.
    EXPECT_EQ(p.error.rfind("line 2: ", 0), 0u) << line << ": " << p.error;
    EXPECT_TRUE(p.events.empty()) << line;
  }
}

// Lines that once were taken and then never ended a run, or that no run can act on: each is a bad line,
// named by its number.
TEST(ScriptParse, HostileLinesAreBadLines) {
  const std::string longest = std::to_string(static_cast<long long>(kLongestRunMs));
  const std::string cases[] = {
      "1e300 quit",
      longest + "1 quit",
      "nan quit",
      "inf quit",
      "-1 quit",
      "0x10 quit",
      std::string(310, '9') + " quit",
      "100 tap nan 5",
      "100 tap 5 1e400",
      "100 tap 5 1e38",
      "100 tap 1000000.5 5",
      "100 touch moved 285 -1e300",
      "100 touch began 1e7 5 1",
      "100 touch began 1 2 99999999999",
      "100 touch began 1 2 -1",
      "100 alert 0",
      "100 alert 99999999999",
      "100 dump",
      "100 quit now",
      std::string(100000, ' ') + "x",
  };
  for (const auto& line : cases) {
    const ScriptParse p = parseScript("100 quit\n" + line + "\n");
    EXPECT_EQ(p.error.rfind("line 2: ", 0), 0u) << line.substr(0, 60) << ": " << p.error;
    EXPECT_TRUE(p.events.empty()) << line.substr(0, 60);
  }
}

TEST(ScriptParse, TimesUpToTheLongestRunAreTaken) {
  const std::string longest = std::to_string(static_cast<long long>(kLongestRunMs));
  const ScriptParse p = parseScript("0 quit\n" + longest + " quit\n2.5 tap 1e6 -1e6\n" +
                                    std::string(100000, ' ') + "\n");
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.events.size(), 3u);
  // The tap at 2.5 comes last in the text but not here: the events are ordered by time. The line
  // of blanks adds none.
  EXPECT_EQ(p.events.back().ms, kLongestRunMs);
}

}  // namespace
