#pragma once
// Disks that fail under the documents folder, through the writer's seam for faults.
#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/documents_disk.hpp"

namespace testing_support {

// `step` on any of `names` (values' names, or the journal's) fails with `error`.
inline engine::DiskFaults failOn(engine::DiskStep step, std::vector<std::string> names, int error = ENOSPC) {
  return [=](engine::DiskStep s, const std::string& name) {
    return s == step && std::find(names.begin(), names.end(), name) != names.end() ? error : 0;
  };
}

// The writer's changes (files written, renames, removals) counted from 1: the n-th fails, or, on a disk
// that fills up, every one from the n-th on.
class StepFaults {
public:
  StepFaults(long long n, bool fromThenOn) : n_(n), fromThenOn_(fromThenOn) {}

  engine::DiskFaults faults() const {
    return [n = n_, fromThenOn = fromThenOn_, steps = steps_](engine::DiskStep step, const std::string&) {
      if (step == engine::DiskStep::Read) return 0;
      const long long k = ++*steps;
      return k == n || (fromThenOn && k > n) ? ENOSPC : 0;
    };
  }
  // Whether the run came as far as the failing step.
  bool reached() const { return *steps_ >= n_; }

private:
  long long n_;
  bool fromThenOn_;
  std::shared_ptr<long long> steps_ = std::make_shared<long long>(0);
};

}  // namespace testing_support
