#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The app's private folder of stored values: one small file per value, directly in the folder.
class Documents {
public:
  explicit Documents(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }

  // The file's whole content; none when it can't be opened.
  std::optional<std::string> read(const std::string& name) const;
  // Replaces the file's content atomically: a crash leaves either the old or the new content, whole.
  // The folder is made on first use. False (with an error logged) when the value could not be written.
  bool write(const std::string& name, std::string_view content);

  // Tests: a write stops after its temporary file is complete, as if the process died before the rename.
  void simulateCrashBeforeRename(bool on) { crashBeforeRename_ = on; }

private:
  std::filesystem::path folder_;
  bool crashBeforeRename_ = false;
};

// Where an app keeps its values unless told otherwise: `$XDG_DATA_HOME/APP`, else `~/.local/share/APP`.
std::filesystem::path userDataFolder(const std::string& appName);

}  // namespace engine
