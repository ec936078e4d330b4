#pragma once
#include <optional>
#include <string>
#include <utility>

// The device profile: a few flags fixed when it is first loaded.
namespace device {

struct Profile {
  bool isSimulator = false;
  bool isApple = false;
  bool is_iPad = false;
  bool is_iPhone = false;
  bool isAndroid = false;
  bool isTablet = false;
};

// Model names are compared with case; the display size counts only on Android outside the simulator.
Profile classify(const std::string& modelName, const std::string& environment,
                 std::optional<std::pair<double, double>> displayInches);

// Classifies on the first call; later calls return the same record.
const Profile& load(const std::string& modelName, const std::string& environment,
                    std::optional<std::pair<double, double>> displayInches);
const Profile& profile();
void reset();  // tests: forget the record

}  // namespace device
