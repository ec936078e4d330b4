#include "shell/asset_list.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "sheets/sheet_module.hpp"
#include "shell/level_count.hpp"
#include "shell/ui_scales.hpp"

namespace assets {

namespace {

// The images at the size the scenes give them, and how much larger they show them; where a scene sizes an image
// by the screen (the old screens' icons, the aiming ring) that is the size in the 1425 x 900 design frame, and the
// fill tiles, drawn at many sizes, and the switch mask have sizes of their own.
const std::vector<ImageAsset>& stillImages() {
  static const std::vector<ImageAsset> list{
      // Levels.
      {"background1.png", 1425, 900},
      {"ground1.png", 1425, 900},
      {"piedra.png", 83, 42, 2},  // the rock under the right-hand fall is shown twice as large
      {"arbolizq.png", 156, 164},
      {"bonus.png", 250, 64, uiScales::kLevels},
      {"target.png", 225, 225, uiScales::kLevels},
      {"wall.png", 128, 128},
      {"wall2.png", 128, 128},
      {"square.png", 60, 60},
      {"lives_counter.png", 145, 42, uiScales::kLevels},
      {"levelInfo.png", 300, 58},
      {"volume.png", 200, 90},
      // Buttons, with their pressed and locked looks.
      {"pause.png", 50, 50, uiScales::kLevels},
      {"pause_on.png", 50, 50, uiScales::kLevels},
      {"menu.png", 50, 50, uiScales::kLevels},
      {"menu_on.png", 50, 50, uiScales::kLevels},
      {"play.png", 50, 50, uiScales::kWin},
      {"play_on.png", 50, 50, uiScales::kWin},
      {"reset_game.png", 50, 50, uiScales::kWin},
      {"reset_game_on.png", 50, 50, uiScales::kWin},
      {"find.png", 50, 55},
      {"find_on.png", 50, 55},
      {"settings_btn.png", 213, 63, uiScales::kMenu},
      {"settings_btn_on.png", 213, 63, uiScales::kMenu},
      {"play_btn.png", 213, 63, uiScales::kMenu},
      {"play_btn_on.png", 213, 63, uiScales::kMenu},
      {"exit_btn.png", 213, 63, uiScales::kMenu},
      {"exit_btn_on.png", 213, 63, uiScales::kMenu},
      {"skip_level.png", 112, 46, uiScales::kLose},
      {"skip_level_on.png", 112, 46, uiScales::kLose},
      {"skip_level_locked.png", 112, 46, uiScales::kLose},
      {"get_5_lives.png", 112, 46, uiScales::kLose},
      {"get_5_lives_on.png", 112, 46, uiScales::kLose},
      {"get_5_lives_locked.png", 112, 46, uiScales::kLose},
      {"rate_us.png", 68, 28, uiScales::kLose},
      {"rate_us_on.png", 68, 28, uiScales::kLose},
      {"rate_us_locked.png", 68, 28, uiScales::kLose},
      {"watch.png", 68, 28, uiScales::kLose},
      {"watch_on.png", 68, 28, uiScales::kLose},
      {"watch_locked.png", 68, 28, uiScales::kLose},
      // Screens.
      {"splash_screen.png", 1425, 900},
      {"bg.png", 1550, 979},
      {"menu_bg.png", 345, 388, uiScales::kMenu},
      {"settings_bg.png", 344, 388},
      {"sound_switch_text.png", 150, 24},
      {"music_switch_text.png", 107, 23},
      {"switch_mask.png", 96, 44},
      {"paused_bg.png", 250, 135, uiScales::kWin},
      {"win20_bg.png", 460, 357, uiScales::kWin},
      {"win.png", 342, 384, uiScales::kWin},
      {"win_bg.png", 232, 203, uiScales::kWin},
      {"0_stars.png", 232, 67, uiScales::kWin},
      {"1_stars.png", 232, 67, uiScales::kWin},
      {"2_stars.png", 232, 67, uiScales::kWin},
      {"3_stars.png", 232, 67, uiScales::kWin},
      {"life_on.png", 14, 14},
      {"life_off.png", 13, 13},
      {"lose.png", 452, 564, uiScales::kLose},
      {"5lives.png", 400, 78, uiScales::kLose},
      {"rateus_msg.png", 250, 152, uiScales::kLose},
      {"watch_msg.png", 250, 152, uiScales::kLose},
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
    list.push_back({"levels/level" + std::to_string(level) + ".png", 155, 42, uiScales::kLevels});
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

int ImageAsset::pixelWidth() const { return static_cast<int>(std::lround(width * shown)); }

int ImageAsset::pixelHeight() const { return static_cast<int>(std::lround(height * shown)); }

std::span<const ImageAsset> images() {
  static const std::vector<ImageAsset> list = makeImages();
  return list;
}

std::span<const std::string_view> sounds() { return kSounds; }

std::vector<std::string> files() {
  std::vector<std::string> all;
  for (const ImageAsset& image : images()) all.push_back(image.file);
  for (const std::string_view sound : sounds()) all.emplace_back(sound);
  return all;
}

std::string doubleResolutionName(std::string_view file) {
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return std::string(file) + "@2x";
  return std::string(file.substr(0, dot)) + "@2x" + std::string(file.substr(dot));
}

}  // namespace assets
