/*
 * Keeps the one GameState of the process; resetGame assigns in place, so references from game()
 * stay valid.
 */
#include "shell/game_state.hpp"

namespace shell {
namespace {
GameState g_state;
}

GameState& game() { return g_state; }
void resetGame() { g_state = GameState{}; }

}  // namespace shell
