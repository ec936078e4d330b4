#include "engine/platform/runtime.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>
#include <tuple>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/display/renderer.hpp"
#include "engine/platform/output_file.hpp"
#include "engine/platform/internal/stderr_capture.hpp"

namespace engine {
namespace {

// Not an owner: the constructor sets it, and the destructor clears it if it still points to that
// object.
Runtime* g_runtime = nullptr;

// How the content area lies on a screen of this size.
Screen screenFor(const RuntimeOptions& o, int width, int height) {
  if (!o.content) {
    const auto [cw, ch] = o.contentRule ? o.contentRule(width, height) : std::pair{width, height};
    return letterbox(width, height, cw, ch);
  }
  // A forced content area fills the screen exactly: origin 0, the window takes the content's shape.
  const auto [cw, ch] = *o.content;
  Screen s = letterbox(width, height, cw, ch);
  s.offsetX = s.offsetY = 0;
  s.pixelWidth = static_cast<int>(std::lround(cw * s.scale));
  s.pixelHeight = static_cast<int>(std::lround(ch * s.scale));
  return s;
}

// Pixels (decoded images, scaled copies, the layers of still walls) come and go by the megabyte. A block of a few
// megabytes and more is mapped on its own, so that what is freed goes back to the system at once rather than staying
// in the heap between smaller blocks, where glibc would place such blocks once it has seen a few freed; smaller ones,
// such as an animation's frames made anew as it plays, reuse the heap's pages.
void giveLargeBlocksBack() {
#ifdef M_MMAP_THRESHOLD
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}

}  // namespace

Runtime& runtime() {
  if (!g_runtime) {
    logError("the runtime is used before it exists");
    std::abort();
  }
  return *g_runtime;
}

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      native_(options_.headless),
      documents_(options_.dataDir ? std::filesystem::path(*options_.dataDir) : userDataFolder(options_.appName)),
      device_(options_.device) {
  g_runtime = this;
  giveLargeBlocksBack();
  std::optional<StderrCapture> platformMessages;
  if (!options_.headless) platformMessages.emplace();
  if (options_.today && !wallClock_.setToday(*options_.today)) logError("today \"" + *options_.today + "\" is not a day");
  screen_ = screenFor(options_, options_.windowWidth, options_.windowHeight);
  if (options_.headless) {
    target_ = DrawTarget::offscreen(screen_.pixelWidth, screen_.pixelHeight);
  } else {
    target_ = DrawTarget::window(options_.windowTitle, screen_.pixelWidth, screen_.pixelHeight, windowProblem_);
    // A window too large for the desktop opened smaller: the screen is what it shows, to the pixel (a forced
    // content area's shape, rounded twice, may miss it by one).
    if (target_ && target_->frameSize() != std::pair{screen_.pixelWidth, screen_.pixelHeight}) {
      const std::pair<int, int> shown = target_->frameSize();
      screen_ = screenFor(options_, shown.first, shown.second);
      std::tie(screen_.pixelWidth, screen_.pixelHeight) = shown;
    }
  }
  renderer_ = target_ ? target_->renderer() : nullptr;
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  device_.pixelWidth = screen_.pixelWidth;
  device_.pixelHeight = screen_.pixelHeight;
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  drawer_ = std::make_unique<Renderer>(renderer_, target_ ? target_->frame() : nullptr);
  if (options_.logFrameTimes) {
    frameTimes_ = std::make_unique<FrameTimes>(consoleWrite);
    if (target_) consoleWrite("drawing with the " + target_->name() + " renderer\n");
  }
  resources_ = std::make_unique<Resources>(renderer_, options_.assetDir, screen_.scale,
                                           options_.headless ? Resources::Decoding::AtFirstDraw
                                                             : Resources::Decoding::InBackground);
  display_ = std::make_unique<Display>(*resources_);
  input_.setRoots({&display_->systemLayer(), &display_->stage()});
  scenes_ = std::make_unique<SceneManager>(display_->sceneLayer(), input_, screen_.contentWidth, screen_.contentHeight);
  scenes_->onScenesGone = [this] { resources_->releaseUnused(); };
  physics_ = std::make_unique<Physics>();
  if (platformMessages) {
    const std::string text = platformMessages->finish();
    if (options_.showPlatformMessages) consoleWrite(text);
  }
  if (options_.headless) {
    audio_ = options_.headlessAudio ? options_.headlessAudio() : makeVirtualAudio();
  } else {
    // What the sound system prints while its device opens is for the debug log too.
    auto opening = std::make_unique<OpeningAudio>([show = options_.showPlatformMessages] {
      StderrCapture messages;
      std::unique_ptr<Audio> audio = makeMixerAudio();
      const std::string text = messages.finish();
      if (show) consoleWrite(text);
      return audio;
    });
    // Opened once the first frame is shown, or by what needs it first; a run without a window has none to show.
    if (target_)
      unopenedAudio_ = opening.get();
    else
      opening->open();
    audio_ = std::move(opening);
  }
  dialogs_ = std::make_unique<Dialogs>(*display_, input_, screen_.contentWidth, screen_.contentHeight);
  ads_ = std::make_unique<Ads>(*display_, input_, screen_.contentWidth, screen_.contentHeight, options_.adNetworks,
                               options_.adsFailure);
}

Runtime::~Runtime() {
  // Scenes shut down while every other part still exists. After that, users go before what they
  // were given: ads and dialogs before the display, the display before the resources, and the
  // target, which supplies the renderer, last.
  scenes_->shutdown();
  scenes_.reset();
  ads_.reset();
  dialogs_.reset();
  physics_.reset();
  display_.reset();
  resources_.reset();
  audio_.reset();
  drawer_.reset();
  target_.reset();
  // Cleared only after the parts are gone, so their teardown can still call runtime(). A newer
  // Runtime's pointer is left alone.
  if (g_runtime == this) g_runtime = nullptr;
}

void Runtime::frame() { runFrame(nullptr); }

void Runtime::runFrame(const std::function<void()>& untilShown) {
  if (frameTimes_) frameTimes_->frameStarted();
  const double now = core_.nowMs();
  if (options_.headless)
    injectDueEvents();
  else {
    pollWindowEvents();
    injectDueEvents();
  }
  core_.timers.runDue();
  audio_->update(now);
  core_.tweens.step();
  core_.frames.run();
  physics_->step();
  physics_->dispatchContacts();
  display_->animateSprites(now);
  scenes_->update(now);
  const bool drawing = !options_.headless || alwaysDraw_;
  if (drawing) draw();
  if (untilShown) {
    if (frameTimes_) frameTimes_->pause();
    untilShown();
    if (frameTimes_) frameTimes_->resume();
  }
  if (target_ && !options_.headless) {
    target_->present();
    if (frameTimes_) frameTimes_->shown();
    if (unopenedAudio_) std::exchange(unopenedAudio_, nullptr)->open();
  }
  if (drawing) prepareComingScene();
  if (frameTimes_) frameTimes_->frameEnded(now);
  core_.clock.advance();
}

void Runtime::runUntil(double ms) {
  while (!quitRequested() && core_.nowMs() + kTimeEpsilonMs < ms) frame();
}

// Up to and including the frame that takes the last event, which lies at or after that event's time.
void Runtime::runThroughScript() {
  while (!quitRequested() && nextScript_ < options_.script.size()) frame();
}

int Runtime::run() {
  if (options_.headless) {
    // A time limit wins over the script: events later than the limit are not run.
    if (options_.runMs)
      runUntil(*options_.runMs);
    else if (!options_.script.empty())
      runThroughScript();
    else
      runUntil(5000);  // without a script or a time limit a headless run still needs an end
  } else {
    runPaced();
  }
  if (frameTimes_) consoleWrite(frameTimes_->summary());
  // A script event that failed while running turns the result into 2.
  return scriptError_.empty() ? 0 : 2;
}

void Runtime::runPaced() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (bool first = true; !quitRequested(); first = false) {
    if (options_.runMs && core_.nowMs() >= *options_.runMs) break;
    // Each frame is shown when the next one is due, so that the pace a player sees does not follow how long
    // each frame's work took; a frame late for its time is shown at once, and the next ones catch up. The first
    // is shown as soon as it is drawn: no frame before it sets a pace.
    const auto shownAt = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double, std::milli>(core_.nowMs() + frameTimeMs(1)));
    runFrame(first ? std::function<void()>{} : [shownAt] { std::this_thread::sleep_until(shownAt); });
  }
}

void Runtime::injectDueEvents() {
  // The small allowance lets an event due exactly at this frame's time run now, even if rounding
  // left the clock just below it.
  const double now = core_.nowMs() + kTimeEpsilonMs;
  // The script is sorted by time, so looking at the next event is enough. A quit also holds back
  // events due at the same time.
  while (nextScript_ < options_.script.size() && options_.script[nextScript_].ms <= now && !quitRequested())
    runScriptEvent(options_.script[nextScript_++]);
}

void Runtime::runScriptEvent(const ScriptEvent& ev) {
  using K = ScriptEvent::Kind;
  switch (ev.kind) {
    case K::Touch:
      input_.touch(ev.touchPhase, ev.x, ev.y, ev.id);
      break;
    case K::Tap:
      input_.touch(TouchPhase::Began, ev.x, ev.y, 0);
      input_.touch(TouchPhase::Ended, ev.x, ev.y, 0);
      break;
    case K::Key:
      key(ev.text, ev.keyPhase);
      break;
    case K::Alert:
      if (!dialogs_->answer(ev.index)) {
        scriptError_ = "line " + std::to_string(ev.line) + ": no open dialog has a button " + std::to_string(ev.index);
        logError(scriptError_);
        quit_ = true;
      }
      break;
    case K::Screenshot:
      if (!screenshot(ev.text)) outputFailed_ = true;
      break;
    case K::Dump:
      if (dumpHandler && !dumpHandler(ev.text)) outputFailed_ = true;
      break;
    case K::Quit:
      quit_ = true;
      break;
  }
}

void Runtime::key(const std::string& name, KeyPhase phase) {
  const KeyEvent ev{name, phase};
  // The back key closes a full-screen video first, then answers an open dialog.
  if (ads_->onKey(ev) || dialogs_->onKey(ev)) return;
  input_.key(name, phase);
}

// The listed keys get fixed names, and the equals key counts as plus, so no shift is needed. Any
// other key takes SDL's name in lower case: "Left" becomes "left".
std::string keyNameForSdl(int code) {
  switch (code) {
    case SDLK_ESCAPE: return "escape";
    case SDLK_AC_BACK: return "back";
    case SDLK_MENU: case SDLK_APPLICATION: return "menu";
    case SDLK_VOLUMEUP: return "volumeUp";
    case SDLK_VOLUMEDOWN: return "volumeDown";
    case SDLK_PLUS: case SDLK_EQUALS: return "+";
    case SDLK_MINUS: return "-";
    case SDLK_KP_PLUS: return "numPad+";
    case SDLK_KP_MINUS: return "numPad-";
    default: break;
  }
  std::string n = SDL_GetKeyName(code);
  // The unsigned char matters: tolower() is undefined for negative values, which bytes of
  // non-ASCII key names can be.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return n;
}

void Runtime::pollWindowEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // The left button plays finger 0. mouseDown_ keeps movement without a press from becoming
        // a touch.
        if (e.button.button == SDL_BUTTON_LEFT) {
          mouseDown_ = true;
          const Point p = contentAt(e.button.x, e.button.y);
          input_.touch(TouchPhase::Began, p.x, p.y, 0);
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_) {
          const Point p = contentAt(e.motion.x, e.motion.y);
          input_.touch(TouchPhase::Moved, p.x, p.y, 0);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // A release counts only after a press seen here, so each Ended has its Began.
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          const Point p = contentAt(e.button.x, e.button.y);
          input_.touch(TouchPhase::Ended, p.x, p.y, 0);
        }
        break;
      case SDL_KEYDOWN:
        // Repeats of a held key are dropped, giving one Down per press.
        if (!e.key.repeat) key(keyNameForSdl(e.key.keysym.sym), KeyPhase::Down);
        break;
      case SDL_KEYUP:
        key(keyNameForSdl(e.key.keysym.sym), KeyPhase::Up);
        break;
      default:
        break;
    }
  }
}

// Two steps: window to frame pixels, then frame pixels to content. With scale 2.25 and offsetX
// 100, frame x 325 becomes content x 100.
Point Runtime::contentAt(int windowX, int windowY) const {
  const Point p = target_ ? target_->windowToFrame(windowX, windowY) : Point{double(windowX), double(windowY)};
  return screen_.pixelsToContent(p.x, p.y);
}

void Runtime::draw() {
  if (!renderer_) return;
  drawer_->beginFrame(Color{0, 0, 0, 1});
  const Affine m = screen_.contentToPixels();
  display_->draw(*drawer_, m);
  physics_->drawBodies(*drawer_, m);
  drawer_->endFrame();
  // In a window, runFrame() reports this after the present instead.
  if (frameTimes_ && options_.headless) frameTimes_->shown();
}

// A scene that a change brings in is drawn from what is made ready for it while it is faded out or off the screen;
// made ready once the frame is shown, so that it never holds a frame back.
void Runtime::prepareComingScene() {
  if (renderer_ && scenes_->isChanging()) display_->prepareScenes(*drawer_, screen_.contentToPixels());
}

std::vector<std::uint32_t> Runtime::framePixels() {
  if (!renderer_) return {};
  // Drawn afresh, since a headless frame may not have been drawn and SDL leaves the back buffer
  // undefined after a present.
  draw();
  // Widened before multiplying, so the product is not computed in int.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(screen_.pixelWidth) * screen_.pixelHeight);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), screen_.pixelWidth * 4) != 0)
    pixels.clear();
  return pixels;
}

bool Runtime::screenshot(const std::string& file) {
  if (!renderer_) {
    logError("no renderer to take a screenshot with");
    return false;
  }
  draw();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, screen_.pixelWidth, screen_.pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  std::string error = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0
                          ? writePngFile(shot, file)
                          : SDL_GetError();
  if (!error.empty()) logError("the screenshot \"" + file + "\" could not be written: " + error);
  SDL_FreeSurface(shot);
  return error.empty();
}

}  // namespace engine
