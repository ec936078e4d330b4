#pragma once
// Crash tests: a run killed at its n-th change to a documents folder, for n = 1, 2, ... until a run ends by
// itself, must each time leave the folder in the state before some unit of stores or after it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

using Files = std::map<std::string, std::string>;

inline std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file in the folder, the folder's own (journal, temporary files) included.
inline Files folderFiles(const std::filesystem::path& folder) {
  Files files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    files[e.path().filename().string()] = fileBytes(e.path());
  return files;
}

// Exactly these files in a fresh folder.
inline void resetFolder(const std::filesystem::path& folder, const Files& files) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const auto& [name, content] : files) std::ofstream(folder / name, std::ios::binary) << content;
}

// The states units of stores pass through, each unit written whole: before the first, after each.
class CrashStates {
public:
  CrashStates(const Files& before, const std::vector<Files>& units) : states_{before} {
    for (const auto& unit : units) {
      Files next = states_.back();
      for (const auto& [name, content] : unit) next[name] = content;
      if (next != states_.back()) states_.push_back(next);  // a unit that stores what is there changes nothing
    }
    reached_.assign(states_.size(), false);
  }

  const Files& last() const { return states_.back(); }
  std::size_t size() const { return states_.size(); }

  // Which state the folder holds; a failure when it holds none of them.
  std::optional<std::size_t> expectOneOf(const Files& folder, const std::string& where) {
    for (std::size_t s = states_.size(); s-- > 0;)
      if (folder == states_[s]) {
        reached_[s] = true;
        return s;
      }
    std::string shown;
    for (const auto& [name, content] : folder) shown += " " + name + "=\"" + content + "\"";
    ADD_FAILURE() << where << ": the folder holds part of a unit:" << shown;
    return std::nullopt;
  }

  // Every unit was cut short by some kill (the last state may come only from a run that ended by itself).
  void expectEveryUnitCut() const {
    for (std::size_t s = 0; s + 1 < states_.size(); ++s) EXPECT_TRUE(reached_[s]) << "no kill left state " << s;
  }

private:
  std::vector<Files> states_;
  std::vector<bool> reached_;
};

// Calls `run` with n = 1, 2, ... (it returns a wait status) and `afterKill` after each run that SIGKILL
// ended, until a run exits by itself; the number of kills.
inline int killAtEveryChange(const std::function<int(long long n)>& run, const std::function<void(long long n)>& afterKill) {
  int kills = 0;
  for (long long n = 1;; ++n) {
    const int status = run(n);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << "the run not killed at change " << n;
      return kills;
    }
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
      ADD_FAILURE() << "the run killed at change " << n << " ended with status " << status;
      return kills;
    }
    ++kills;
    afterKill(n);
    if (::testing::Test::HasFatalFailure()) return kills;
  }
}

}  // namespace testing_support
