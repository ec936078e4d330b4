#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/runtime.hpp"

namespace app {

// time_ms, scene, overlay, state, every scene request as [ms, name] and the named objects on show.
nlohmann::json makeDump(engine::Runtime& rt, nlohmann::json state);
// False (with an error logged, naming the file) when the dump could not be written whole.
bool writeDump(const std::string& file, const nlohmann::json& dump);

}  // namespace app
