#pragma once
#include <string>

namespace engine {

// The desktop's default system font, by family name: the rounded "Fredoka One" where fontconfig finds it
// (the set-up puts it in the asset folder's fonts/, which the display registers), DejaVu Sans otherwise.
// Decided at the first call, which must come after the display is made.
const std::string& systemFont();
// Whether that is the fallback (DejaVu Sans).
bool systemFontIsFallback();

}  // namespace engine
