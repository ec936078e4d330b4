#pragma once
#include <memory>
#include <vector>

#include "engine/display/group.hpp"
#include "engine/display/sprite.hpp"
#include "sheets/sheet_module.hpp"

// The frame sequences the game plays on its sheets, and the one way a sprite is made from a sheet.
namespace sheets {

inline const engine::Sequence kCometa{"Cometa", 1, 50, 8000, 0};
inline const engine::Sequence kCascadad{"Cascadad", 1, 24, 1000, 0};
inline const engine::Sequence kCascadai{"Cascadai", 1, 24, 500, 0};
inline const engine::Sequence kArboli{"Arboli", 1, 15, 1500, 0};
inline const engine::Sequence kArbold{"Arbold", 1, 15, 1500, 0};
inline const engine::Sequence kFood{"C1", 1, 13, 500, 0};
inline const engine::Sequence kCoin{"coin", 1, 4, 1000, 0};
// A creature gets all three and starts waiting.
inline const std::vector<engine::Sequence> kCreature{
    {"A1", 1, 25, 2000, 0},   // waiting
    {"A2", 26, 25, 1000, 1},  // eating, once, ending on frame 50
    {"A3", 51, 25, 1000, 0},  // after the meal
};

// The image sheet of a module: its image "<name>.png" with the module's frame table.
std::shared_ptr<engine::ImageSheet> imageSheet(const SheetModule& module);

// A sprite of the sheet with these sequences, playing the first one at once.
std::shared_ptr<engine::Sprite> newSprite(engine::Group* parent, std::shared_ptr<engine::ImageSheet> sheet,
                                          std::vector<engine::Sequence> sequences);

}  // namespace sheets
