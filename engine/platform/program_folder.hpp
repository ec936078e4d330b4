#pragma once
#include <filesystem>

namespace engine {

// The folder of the running program's file: what ships beside it is found wherever the tree was installed or
// moved to. Empty when the system does not say.
std::filesystem::path programFolder();

}  // namespace engine
