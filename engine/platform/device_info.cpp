/*
 * Builds a device profile by starting from the defaults of DeviceInfo and overwriting the fields
 * whose option was given.
 */
#include "engine/platform/device_info.hpp"

namespace engine {

DeviceInfo makeDeviceInfo(const std::optional<std::string>& model, bool imitateDevice,
                          const std::optional<std::pair<double, double>>& inches) {
  DeviceInfo info;
  if (model) info.modelName = *model;
  if (imitateDevice) info.environment = "device";
  if (inches) {
    info.displayInchesWidth = inches->first;
    info.displayInchesHeight = inches->second;
  }
  return info;
}

}  // namespace engine
