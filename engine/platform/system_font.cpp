/*
 * Picks the font family for the system font by asking fontconfig whether the preferred one is
 * installed, and otherwise names the fallback without checking it.
 */
#include "engine/platform/system_font.hpp"

#include <fontconfig/fontconfig.h>

#include <strings.h>

namespace engine {
namespace {

constexpr const char* kPreferred = "Fredoka One";
constexpr const char* kFallback = "DejaVu Sans";

// fontconfig always answers with some font: the family is there only when the answer is that family.
bool installed(const char* family) {
  // If fontconfig cannot start, the family counts as missing.
  if (!FcInit()) return false;
  bool found = false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* name = nullptr;
    // A font can carry several family names, so each is compared, ignoring case, before the match
    // that owns them is destroyed.
    for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      found = strcasecmp(reinterpret_cast<const char*>(name), family) == 0;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

const std::string& systemFont() {
  // Looked up once, at the first call.
  static const std::string family = installed(kPreferred) ? kPreferred : kFallback;
  return family;
}

bool systemFontIsFallback() { return systemFont() == kFallback; }

}  // namespace engine
