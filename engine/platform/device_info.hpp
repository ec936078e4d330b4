#pragma once
#include <optional>
#include <string>
#include <utility>

namespace engine {

// What the game learns about the device it runs on. The desktop is the simulator unless told to imitate one.
struct DeviceInfo {
  std::string modelName = "Desktop";
  std::string environment = "simulator";  // "device" when imitating a phone
  int pixelWidth = 0, pixelHeight = 0;    // set by the runtime from the window
  std::optional<double> displayInchesWidth, displayInchesHeight;
};

// The profile that --model, --device and --inches ask for.
DeviceInfo makeDeviceInfo(const std::optional<std::string>& model, bool imitateDevice,
                          const std::optional<std::pair<double, double>>& inches);

}  // namespace engine
