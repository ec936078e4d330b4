// The real binary killed at every change it makes to its documents folder, while a player action stores
// several values: the next start must find the whole state before some store or the whole state after it,
// and read exactly that.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/engine/crash_states.hpp"
#include "tests/support/shots.hpp"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::Files;

namespace {

// The design frame, so that every place below is the one the screens compute (lose screen: scale 1.25).
constexpr double kW = 1425, kH = 900;
constexpr double kMenuPlayY = 0.4 * kH - 388 / 4.0 + 63 + 10 * 1.2;
constexpr double kOfferX = 0.545 * kW + 10;
constexpr double kSkipY = 0.4 * kH - 0.35 * 46, kFiveLivesY = 0.4 * kH + 1.9 * 46;
constexpr double kRateY = kFiveLivesY + 2.3 * 46 * 1.25, kWatchY = kRateY + 3.2 * 28 * 1.25;

// Every value file, none of which start-up rewrites: a kill lands only in the play's own stores.
const Files kBefore = {{"jugadas.data", "3"},      {"video.fecha", "01/02/26"}, {"video.num", "2"},
                       {"furthestLVL.data", "1"},  {"rate.data", "NO"},         {"show_ads.data", "true"},
                       {"resumeLVL.data", "1"},    {"lives.data", "1"},         {"karmaPoints.data", "150000"}};

// Level 1 with its last life: a pull of one unit drops the food out of the frame, and the lose screen is up
// (its fade over) by 6500 ms.
std::string toTheLoseScreen() {
  std::ostringstream s;
  s << "3000 tap " << kW / 2 << ' ' << kMenuPlayY << "\n"
    << "5000 touch began 285 675\n5100 touch moved 284 675\n5200 touch ended 284 675\n";
  return s.str();
}

std::string tapThenQuit(double x, double y, double quitMs) {
  std::ostringstream s;
  s << "7000 tap " << x << ' ' << y << "\n" << quitMs << " quit\n";
  return s.str();
}

// A store's value that only the run knows (the credits a shot earns): the file as the run ends.
const std::string kAsTheRunEnds = "*";

struct Action {
  const char* name;
  std::string script;
  // The stores of the run, in order, each with the files it writes as one: a kill may leave the state
  // after any prefix of them.
  std::vector<Files> stores;
};

const Files kShot = {{"jugadas.data", "4"}}, kLostLife = {{"lives.data", "0"}};
// Level 1 lost: the level one back is level 1, and level 1 was reached before.
const Files kLoseShown = {{"resumeLVL.data", "1"}, {"furthestLVL.data", "1"}};

std::vector<Action> actions() {
  return {
      {"FiveLives",
       toTheLoseScreen() + tapThenQuit(kOfferX, kFiveLivesY, 11000),
       {kShot, kLostLife, kLoseShown, {{"karmaPoints.data", "50000"}, {"lives.data", "5"}, {"resumeLVL.data", "1"}}}},
      {"Skip",
       toTheLoseScreen() + tapThenQuit(kOfferX, kSkipY, 8000),
       {kShot, kLostLife, kLoseShown, {{"karmaPoints.data", "100000"}, {"resumeLVL.data", "2"}}}},
      {"Rating",
       toTheLoseScreen() + tapThenQuit(kW / 2, kRateY, 8000),
       {kShot, kLostLife, kLoseShown, {{"karmaPoints.data", "200000"}, {"rate.data", "SI"}}}},
      {"VideoOnANewDay",
       toTheLoseScreen() + tapThenQuit(kW / 2, kWatchY, 8000),
       {kShot, kLostLife, kLoseShown, {{"video.fecha", kAsTheRunEnds}, {"video.num", "1"}}}},
      // Level 1's pinned winning shot: the win screen stores the next level and the credits on entry,
      // then the furthest level.
      {"Win",
       testing_support::readFile(testing_support::shotFile(1)),
       {kShot, {{"resumeLVL.data", "2"}, {"karmaPoints.data", kAsTheRunEnds}}, {{"furthestLVL.data", "2"}}}},
  };
}

class Folder {
public:
  explicit Folder(const std::string& name)
      : dir_(fs::temp_directory_path() / ("glomble-crash-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path data() const { return dir_ / "data"; }
  fs::path file(const std::string& name) const { return dir_ / name; }

  void reset(const Files& files) const { testing_support::resetFolder(data(), files); }
  Files files() const { return testing_support::folderFiles(data()); }
  static std::string read(const fs::path& p) { return testing_support::fileBytes(p); }

  // The game on a script, killed at its `killAt`-th change to the folder (0: never); the wait status.
  int run(const std::string& script, long long killAt, const std::vector<std::string>& more = {}) const {
    std::ofstream(file("script.txt")) << script;
    std::vector<std::string> args = {GLOMBLE_BINARY, "--headless", "--content", "1425x900", "--seed", "1",
                                     "--today",      "2026-03-14", "--data-dir", data().string(), "--script",
                                     file("script.txt").string()};
    args.insert(args.end(), more.begin(), more.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("DOCUMENTS_KILL_AT_CHANGE=", 0) != 0) env.emplace_back(*e);
    if (killAt > 0) env.push_back("DOCUMENTS_KILL_AT_CHANGE=" + std::to_string(killAt));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }

private:
  fs::path dir_;
};

// What start-up makes of the files (all of them hold values it keeps as they are).
void expectReadAsStored(const json& state, const Files& files, const std::string& where) {
  const auto number = [&](const char* name) { return std::stoll(files.at(name)); };
  EXPECT_EQ(state["jugadas"], number("jugadas.data")) << where;
  EXPECT_EQ(state["lives"], std::max(1LL, number("lives.data"))) << where;
  EXPECT_EQ(state["karmaPoints"], std::max(0LL, number("karmaPoints.data"))) << where;
  EXPECT_EQ(state["resumeLVL"], number("resumeLVL.data")) << where;
  EXPECT_EQ(state["furthestLVL"], number("furthestLVL.data")) << where;
  EXPECT_EQ(state["rate"], files.at("rate.data")) << where;
  EXPECT_EQ(state["video"], files.at("video.fecha")) << where;
  EXPECT_EQ(state["numViews"], number("video.num")) << where;
}

void PrintTo(const Action& action, std::ostream* os) { *os << action.name; }

class KilledWhileStoring : public ::testing::TestWithParam<Action> {};

TEST_P(KilledWhileStoring, LeavesAWholeStateThatTheNextStartReads) {
  const Action& action = GetParam();
  Folder folder(action.name);

  // The run that is not killed gives the values only it knows.
  folder.reset(kBefore);
  const int status = folder.run(action.script, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  const Files after = folder.files();
  std::vector<Files> stores = action.stores;
  for (auto& store : stores)
    for (auto& [name, value] : store)
      if (value == kAsTheRunEnds) value = after.at(name);
  testing_support::CrashStates states(kBefore, stores);
  ASSERT_EQ(states.last(), after) << "the run stored other values than its stores";
  ASSERT_GE(states.size(), 3u) << "the action changed nothing";

  const int kills = testing_support::killAtEveryChange(
      [&](long long n) {
        folder.reset(kBefore);
        return folder.run(action.script, n);
      },
      [&](long long n) {
        const std::string where = std::string(action.name) + ", killed at change " + std::to_string(n);
        // The next start finishes what it finds before it reads anything.
        const int next = folder.run("", 0, {"--run-ms", "100", "--dump", folder.file("next.json").string()});
        ASSERT_TRUE(WIFEXITED(next) && WEXITSTATUS(next) == 0) << where;
        const Files left = folder.files();
        ASSERT_TRUE(states.expectOneOf(left, where));
        const json dump = json::parse(Folder::read(folder.file("next.json")), nullptr, false);
        ASSERT_FALSE(dump.is_discarded()) << where;
        expectReadAsStored(dump["state"], left, where);
      });
  EXPECT_GT(kills, 0);
  states.expectEveryUnitCut();
}

INSTANTIATE_TEST_SUITE_P(Actions, KilledWhileStoring, ::testing::ValuesIn(actions()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
