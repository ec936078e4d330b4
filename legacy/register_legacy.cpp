/*
 * Ties scene names to factories instead of ready-made screens. Three names share ResultScreen and
 * differ just in the kind passed to it; level2_multi goes straight to the scene manager, being an
 * engine::Scene itself.
 */
#include "legacy/legacy.hpp"
#include "legacy/level2_multi.hpp"
#include "legacy/result_screen.hpp"
#include "legacy/resume.hpp"
#include "legacy/wingame.hpp"

namespace legacy {

void registerScenes(engine::SceneManager& scenes) {
  registerScreen(scenes, "lose-silent", [] { return std::make_unique<ResultScreen>(kLoseSilent); });
  registerScreen(scenes, "victory", [] { return std::make_unique<ResultScreen>(kVictory); });
  registerScreen(scenes, "victory-silent", [] { return std::make_unique<ResultScreen>(kVictorySilent); });
  registerScreen(scenes, "wingame", [] { return std::make_unique<Wingame>(); });
  registerScreen(scenes, "resume", [] { return std::make_unique<Resume>(); });
  scenes.registerScene("level2_multi", [] { return std::make_unique<Level2Multi>(); });
}

}  // namespace legacy
