#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/opening_audio.hpp"
#include "engine/core/core.hpp"
#include "engine/display/display.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/ads.hpp"
#include "engine/platform/device_info.hpp"
#include "engine/platform/dialogs.hpp"
#include "engine/platform/documents.hpp"
#include "engine/platform/draw_target.hpp"
#include "engine/platform/frame_times.hpp"
#include "engine/platform/native.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/script.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/scene/scene_manager.hpp"

struct SDL_Renderer;

namespace engine {

struct RuntimeOptions {
  bool headless = false;
  int windowWidth = 1280, windowHeight = 720;
  std::optional<std::pair<int, int>> content;  // forced content area, screen origin 0
  ContentRule contentRule;                     // else the content area is the pixel size
  std::string assetDir;
  std::string windowTitle;
  std::string appName = "app";  // names the user's data folder
  AdNetworkNames adNetworks;
  std::vector<ScriptEvent> script;
  std::optional<double> runMs;  // headless: stop after this much game time
  AdsFailure adsFailure = AdsFailure::None;
  std::optional<std::string> dataDir;  // else the user's data folder
  DeviceInfo device;
  std::optional<std::string> today;    // YYYY-MM-DD
  bool logFrameTimes = false;          // the debug log: overrunning frames, and a summary at the end of run()
  // Also for the debug log: what SDL and the libraries under it print while the window and the sound open.
  bool showPlatformMessages = false;
  // Headless: the mixer to use instead of the virtual one (tests that listen to what the game plays).
  std::function<std::unique_ptr<Audio>()> headlessAudio;
};

// One run of the engine: the clock, the display, input, scenes, physics and audio, and the frame loop
// that drives them in a fixed order. The running one is reachable through runtime().
class Runtime {
public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Core& core() { return core_; }
  const Screen& screen() const { return screen_; }
  Resources& resources() { return *resources_; }
  Display& display() { return *display_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return *scenes_; }
  Physics& physics() { return *physics_; }
  Audio& audio() { return *audio_; }
  Dialogs& dialogs() { return *dialogs_; }
  Ads& ads() { return *ads_; }
  Native& native() { return native_; }
  Documents& documents() { return documents_; }
  const DeviceInfo& device() const { return device_; }
  WallClock& wallClock() { return wallClock_; }
  bool headless() const { return options_.headless; }
  // Why a window run has no window to draw in (no display, no renderer); empty when it has one.
  const std::string& windowProblem() const { return windowProblem_; }
  double nowMs() const { return core_.nowMs(); }

  // One frame: input due → timers → tweens → per-frame listeners → physics → contacts → sprites → scenes → draw.
  void frame();
  // Runs frames until game time reaches ms (headless), or until a quit.
  void runUntil(double ms);
  // Headless: until the script's end, --run-ms or a quit. Window: paced to wall time until the window closes.
  int run();

  // A key event as the keyboard or a script gives it: the full-screen ad sees it first, then the listeners.
  void key(const std::string& name, KeyPhase phase);

  bool quitRequested() const { return quit_ || native_.exitRequested(); }

  // Draws the current frame and writes it as PNG; false (with an error logged) when it can't.
  bool screenshot(const std::string& file);
  // Draws the current frame and gives its pixels, ARGB8888 row by row (empty without a renderer).
  std::vector<std::uint32_t> framePixels();
  Renderer& drawer() { return *drawer_; }

  // What `MS dump FILE` and the end-of-run dump write; set by the app. False when it could not be written.
  std::function<bool(const std::string& file)> dumpHandler;
  // Script errors that only show when the line runs (an alert with no dialog open).
  const std::string& scriptError() const { return scriptError_; }
  // A script's screenshot or dump could not be written (each is logged, naming its file).
  bool outputFailed() const { return outputFailed_; }

  // Draw the frame even when nobody looks (headless draws only for screenshots).
  void setAlwaysDraw(bool on) { alwaysDraw_ = on; }

private:
  void runThroughScript();
  void runPaced();
  // One frame; `untilShown` (the window's pacing) runs between its drawing and its present.
  void runFrame(const std::function<void()>& untilShown);
  void injectDueEvents();
  void runScriptEvent(const ScriptEvent& ev);
  void pollWindowEvents();
  // Where a point of the window lies in the content, through the letterbox of a resized window.
  Point contentAt(int windowX, int windowY) const;
  void draw();
  void prepareComingScene();

  RuntimeOptions options_;
  Core core_;
  Screen screen_;
  std::unique_ptr<DrawTarget> target_;
  SDL_Renderer* renderer_ = nullptr;  // the target's
  std::unique_ptr<Renderer> drawer_;
  std::unique_ptr<FrameTimes> frameTimes_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Display> display_;
  Input input_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Audio> audio_;
  OpeningAudio* unopenedAudio_ = nullptr;  // audio_ until its device is open
  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<Ads> ads_;
  Native native_;
  Documents documents_;
  DeviceInfo device_;
  WallClock wallClock_;
  std::size_t nextScript_ = 0;
  std::string scriptError_;
  std::string windowProblem_;
  bool quit_ = false;
  bool outputFailed_ = false;
  bool alwaysDraw_ = false;
  bool mouseDown_ = false;
};

Runtime& runtime();

// The game's key names for SDL's keys ("escape", "m", "+", "-", "numPad+", "numPad-", ...).
std::string keyNameForSdl(int sdlKeycode);

}  // namespace engine
