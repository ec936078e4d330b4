/*
 * Sorts a device into Apple or Android flags. load keeps the first result in g_profile, and
 * profile hands it out.
 */
#include "shell/device.hpp"

namespace device {
namespace {
std::optional<Profile> g_profile;
}

Profile classify(const std::string& model, const std::string& environment,
                 std::optional<std::pair<double, double>> inches) {
  Profile p;
  p.isSimulator = environment == "simulator";
  // A prefix test: "iPad4,1" is an iPad, "iPod5,1" counts as an iPhone, and a name without "iP" in
  // front is Android.
  if (model.rfind("iP", 0) == 0) {
    p.isApple = true;
    if (model.rfind("iPad", 0) == 0)
      p.is_iPad = true;
    else
      p.is_iPhone = true;
  } else {
    p.isAndroid = true;
    // One side over 5 inches is enough; exactly 5 is not, and an unknown size gives false.
    p.isTablet = !p.isSimulator && inches && (inches->first > 5 || inches->second > 5);
  }
  return p;
}

const Profile& load(const std::string& model, const std::string& environment,
                    std::optional<std::pair<double, double>> inches) {
  if (!g_profile) g_profile = classify(model, environment, inches);
  return *g_profile;
}

const Profile& profile() {
  // Before load, callers get a profile with every flag false.
  static const Profile none;
  return g_profile ? *g_profile : none;
}

void reset() { g_profile.reset(); }

}  // namespace device
