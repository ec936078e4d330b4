#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/runtime.hpp"

namespace app {

// time_ms, scene, overlay, state and every scene request as [ms, name].
nlohmann::json makeDump(engine::Runtime& rt, nlohmann::json state);
bool writeDump(const std::string& file, const nlohmann::json& dump);

}  // namespace app
