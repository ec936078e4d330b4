#include "shell/asset_list.hpp"

#include <array>
#include <vector>

#include "sheets/sheet_module.hpp"
#include "shell/level_count.hpp"

namespace assets {

namespace {

// The images at the size the scenes show them; where a scene sizes an image by the screen (the old
// screens' icons, the aiming ring) it is drawn for the 1425 x 900 design frame, and the fill tiles and
// the switch mask have sizes of their own.
const std::vector<ImageAsset>& stillImages() {
  static const std::vector<ImageAsset> list{
      // Levels.
      {"background1.png", 1425, 900},
      {"ground1.png", 1425, 900},
      {"piedra.png", 83, 42},
      {"arbolizq.png", 156, 164},
      {"bonus.png", 250, 64},
      {"target.png", 225, 225},
      {"wall.png", 128, 128},
      {"wall2.png", 128, 128},
      {"square.png", 60, 60},
      {"lives_counter.png", 145, 42},
      {"levelInfo.png", 300, 58},
      {"volume.png", 200, 90},
      // Buttons, with their pressed and locked looks.
      {"pause.png", 50, 50},
      {"pause_on.png", 50, 50},
      {"menu.png", 50, 50},
      {"menu_on.png", 50, 50},
      {"play.png", 50, 50},
      {"play_on.png", 50, 50},
      {"reset_game.png", 50, 50},
      {"reset_game_on.png", 50, 50},
      {"find.png", 50, 55},
      {"find_on.png", 50, 55},
      {"settings_btn.png", 213, 63},
      {"settings_btn_on.png", 213, 63},
      {"play_btn.png", 213, 63},
      {"play_btn_on.png", 213, 63},
      {"exit_btn.png", 213, 63},
      {"exit_btn_on.png", 213, 63},
      {"skip_level.png", 112, 46},
      {"skip_level_on.png", 112, 46},
      {"skip_level_locked.png", 112, 46},
      {"get_5_lives.png", 112, 46},
      {"get_5_lives_on.png", 112, 46},
      {"get_5_lives_locked.png", 112, 46},
      {"rate_us.png", 68, 28},
      {"rate_us_on.png", 68, 28},
      {"rate_us_locked.png", 68, 28},
      {"watch.png", 68, 28},
      {"watch_on.png", 68, 28},
      {"watch_locked.png", 68, 28},
      // Screens.
      {"splash_screen.png", 1425, 900},
      {"bg.png", 1550, 979},
      {"menu_bg.png", 345, 388},
      {"settings_bg.png", 344, 388},
      {"sound_switch_text.png", 150, 24},
      {"music_switch_text.png", 107, 23},
      {"switch_mask.png", 96, 44},
      {"paused_bg.png", 250, 135},
      {"win20_bg.png", 460, 357},
      {"win.png", 342, 384},
      {"win_bg.png", 232, 203},
      {"0_stars.png", 232, 67},
      {"1_stars.png", 232, 67},
      {"2_stars.png", 232, 67},
      {"3_stars.png", 232, 67},
      {"life_on.png", 14, 14},
      {"life_off.png", 13, 13},
      {"lose.png", 452, 564},
      {"5lives.png", 400, 78},
      {"rateus_msg.png", 250, 152},
      {"watch_msg.png", 250, 152},
      // The old screens and the old multi-touch level.
      {"speaker.png", 44, 44},
      {"speaker-mute.png", 44, 44},
      {"music-note.png", 44, 44},
      {"music-note-mute.png", 44, 44},
      {"mail-corner.png", 140, 140},
      {"phone-corner.png", 140, 140},
      {"morp.png", 90, 90},
      {"base.png", 120, 62},
      {"triangulo.png", 60, 60},
      {"column.png", 100, 30},
  };
  return list;
}

std::vector<ImageAsset> makeImages() {
  std::vector<ImageAsset> list = stillImages();
  for (int level = 1; level <= shell::kLevelCount; ++level) {
    list.push_back({"levels/level" + std::to_string(level) + ".png", 155, 42});
  }
  for (const sheets::SheetModule* module : sheets::all()) {
    list.push_back({module->name + ".png", module->sheet.sheetWidth, module->sheet.sheetHeight});
  }
  return list;
}

// The files at the top level are those the old screens and the old multi-touch level name.
constexpr std::array<std::string_view, 22> kSounds{
    "audio/coin.mp3",
    "audio/tap.mp3",
    "audio/bounce.mp3",
    "audio/eat_monster.mp3",
    "audio/stretch.mp3",
    "audio/shot.mp3",
    "audio/grow.mp3",
    "audio/buzz.mp3",
    "audio/fxComida5.mp3",
    "audio/fxComidaIce.mp3",
    "audio/score_counter.wav",
    "audio/awesome.mp3",
    "audio/ufo.mp3",
    "audio/background-music-low.mp3",
    "audio/settings.mp3",
    "tap.mp3",
    "tap.wav",
    "bounce.mp3",
    "stretch.mp3",
    "shot.mp3",
    "aww.mp3",
    "victory.wav",
};

}  // namespace

std::span<const ImageAsset> images() {
  static const std::vector<ImageAsset> list = makeImages();
  return list;
}

std::span<const std::string_view> sounds() { return kSounds; }

std::string doubleResolutionName(std::string_view file) {
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return std::string(file) + "@2x";
  return std::string(file.substr(0, dot)) + "@2x" + std::string(file.substr(dot));
}

}  // namespace assets
