#include "app/dump.hpp"

#include <cmath>
#include <fstream>

#include "engine/core/log.hpp"

namespace app {

nlohmann::json makeDump(engine::Runtime& rt, nlohmann::json state) {
  auto& scenes = rt.scenes();
  nlohmann::json d;
  d["time_ms"] = std::lround(rt.nowMs());
  d["scene"] = scenes.currentName().empty() ? nlohmann::json(nullptr) : nlohmann::json(scenes.currentName());
  d["overlay"] = scenes.overlayName().empty() ? nlohmann::json(nullptr) : nlohmann::json(scenes.overlayName());
  d["state"] = state.is_object() ? std::move(state) : nlohmann::json::object();
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [ms, name] : scenes.requests()) list.push_back({std::lround(ms), name});
  d["scenes"] = std::move(list);
  return d;
}

bool writeDump(const std::string& file, const nlohmann::json& dump) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    engine::logError("the dump \"" + file + "\" could not be written");
    return false;
  }
  out << dump.dump(2) << '\n';
  return static_cast<bool>(out);
}

}  // namespace app
