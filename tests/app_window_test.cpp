// The real binary's window on an X server of its own (Xvfb): resized by the player it shows the whole picture,
// scaled, centred between black bars, and a click lands on what is drawn under it; a window asked larger than
// the desktop opens fitted inside it. Each case runs this program again under xvfb-run, where it drives the X
// server itself (XTest clicks, window images), so no window manager or other tool is needed.
#include <gtest/gtest.h>

#include "tests/support/picture.hpp"
#include "tests/support/shell_quote.hpp"
#include "tests/support/window_environment.hpp"
// After gtest: X's headers define None, Bool and Status as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using testing_support::Picture;
using testing_support::readPicture;
using testing_support::red;
using testing_support::green;
using testing_support::blue;

namespace {

constexpr const char* kInner = "GLOMBLE_WINDOW_TEST_INNER";

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("glomble-window-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

// Runs this test again under xvfb-run on a screen of the given size, with `env` (NAME=VALUE ...) set; its
// failures come back in the output.
void runUnderXvfb(const std::string& screen, const std::string& env = "") {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const fs::path out = scratch("inner.txt");
  using testing_support::shellQuoted;
  const std::string cmd = testing_support::windowEnvironment() + " " + env + " " + kInner +
                          "=1 xvfb-run -a -s '-screen 0 " + screen + "x24' " +
                          shellQuoted(fs::read_symlink("/proc/self/exe")) +
                          " --gtest_filter=" + shellQuoted(std::string(info->test_suite_name()) + "." + info->name()) + " > " +
                          shellQuoted(out) + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
}

bool inner() { return std::getenv(kInner) != nullptr; }

// Waits for `done` in real time (the window runs on the wall clock), up to `seconds`.
bool waitFor(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// The game in a window, or another program found on PATH, started in the background.
class Game {
public:
  explicit Game(const std::vector<std::string>& args, const std::string& program = GLOMBLE_BINARY) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~Game() {
    if (pid_ > 0 && !ended()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool ended() {
    if (exited_) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) exited_ = true, exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exited_;
  }
  int exitCode() const { return exitCode_; }

private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitCode_ = -1;
};

// A 32-bit property of a window (CARDINAL or WINDOW values); empty where it is not set.
std::vector<long> longs(Display* dpy, Window window, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(dpy, window, XInternAtom(dpy, name, False), 0, 1024, False, AnyPropertyType, &type, &format,
                         &n, &after, &data) == Success && data) {
    if (format == 32) values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + n);
    XFree(data);
  }
  return values;
}

// What the X server answered last; Xlib's own handler would end the process on the first error.
int lastXError = Success;
int recordXError(Display*, XErrorEvent* e) {
  lastXError = e->error_code;
  return 0;
}

// What the close button of a window manager sends.
void askToClose(Display* dpy, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, w, False, NoEventMask, &e);
}

// The X server, and the game's window on it.
class XServer {
public:
  XServer() : dpy_(XOpenDisplay(nullptr)) { XSetErrorHandler(recordXError); }
  ~XServer() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool open() const { return dpy_ != nullptr; }

  // The shown window with the game's process id and title.
  bool findWindow(pid_t pid, const std::string& title) {
    pid_ = pid;
    title_ = title;
    return waitFor([&] { return lookUp(); }, 20);
  }

  std::pair<int, int> size() {
    XWindowAttributes a{};
    onWindow([&](Window w) { XGetWindowAttributes(dpy_, w, &a); });
    return {a.width, a.height};
  }

  // To the screen's corner too: an image of a window can only be taken of what lies on the screen.
  void resize(int w, int h) {
    onWindow([&](Window win) { XMoveResizeWindow(dpy_, win, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h)); });
  }

  // The window's pixels as the X server holds them (a 24-bit screen: 0xRRGGBB).
  Picture image(int w, int h) {
    Picture p;
    XImage* img = nullptr;
    onWindow([&](Window win) {
      if (img) XDestroyImage(img);
      img = XGetImage(dpy_, win, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    });
    if (!img) return p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(img, x, y) & 0xFFFFFFu));
    XDestroyImage(img);
    return p;
  }

  // A left click at a point of the window, as the mouse gives it.
  void click(int x, int y) {
    int rx = 0, ry = 0;
    Window child = 0;
    onWindow([&](Window w) { XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), x, y, &rx, &ry, &child); });
    XTestFakeMotionEvent(dpy_, -1, rx, ry, 0);
    XTestFakeButtonEvent(dpy_, 1, True, 0);
    XSync(dpy_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a press held for a few frames
    XTestFakeButtonEvent(dpy_, 1, False, 0);
    XSync(dpy_, False);
  }

  void close() {
    onWindow([&](Window w) { askToClose(dpy_, w); });
  }

private:
  // The topmost match: a window that lies under another of the game's is on its way out.
  bool lookUp() {
    window_ = 0;
    const Atom netName = XInternAtom(dpy_, "_NET_WM_NAME", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &n)) return false;
    for (unsigned int i = 0; i < n; ++i) {
      // Each call may find the window gone already: its error is recorded, and the window passed over.
      XWindowAttributes a{};
      if (!XGetWindowAttributes(dpy_, children[i], &a) || a.map_state != IsViewable) continue;
      if (longs(dpy_, children[i], "_NET_WM_PID") != std::vector<long>{pid_}) continue;
      XTextProperty name{};
      if (XGetTextProperty(dpy_, children[i], &name, netName) && name.value) {
        if (title_ == reinterpret_cast<const char*>(name.value)) window_ = children[i];
        XFree(name.value);
      }
    }
    if (children) XFree(children);
    return window_ != 0;
  }

  // Makes the call and waits for the server's answer. A window that vanished under it is looked up again and
  // the call made on the one found in its place: SDL replaces the first window it opens for some renderers.
  void onWindow(const std::function<void(Window)>& call) {
    for (;;) {
      lastXError = Success;
      call(window_);
      XSync(dpy_, False);
      if (lastXError != BadWindow && lastXError != BadDrawable) return;
      if (!waitFor([&] { return lookUp(); }, 20)) return;
    }
  }

  Display* dpy_;
  pid_t pid_ = -1;
  std::string title_;
  Window window_ = 0;
};

nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// Where a frame of fw × fh lies in a window of w × h: as large as fits, centred.
struct Place {
  double scale, x, y;
  int w, h;
};
Place placeOf(int fw, int fh, int w, int h) {
  const double s = std::min(static_cast<double>(w) / fw, static_cast<double>(h) / fh);
  const int pw = static_cast<int>(std::lround(fw * s)), ph = static_cast<int>(std::lround(fh * s));
  return {s, (w - pw) / 2.0, (h - ph) / 2.0, pw, ph};
}

// Without a GPU the game draws into a frame of its own; SDL's renderers (a GPU's, or SDL_RENDER_DRIVER's) draw
// into a canvas texture. Both are scaled into the window.
struct Drawing {
  const char* name;
  const char* env;
};

class ResizedWindow : public testing::TestWithParam<Drawing> {};

TEST_P(ResizedWindow, ShowsTheWholePictureLetterboxedAndAClickLandsOnItsButton) {
  if (!inner()) return runUnderXvfb("1600x1000", GetParam().env);
  XServer x;
  ASSERT_TRUE(x.open()) << "no X display";
  // One content unit to a pixel, so that the dump's places are the frame's pixels.
  const fs::path ready = scratch("ready.json"), frame = scratch("frame.png"), end = scratch("end.json");
  const fs::path script = scratch("script.txt");
  std::ofstream(script) << "3000 screenshot " << frame.string() << "\n3000 dump " << ready.string() << "\n60000 quit\n";
  Game game({"--window", "1280x720", "--content", "1280x720", "--seed", "3", "--data-dir", scratch("data").string(), "--script",
             script.string(), "--dump", end.string()});
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(x.findWindow(game.pid(), "Glomble")) << "the game's window did not appear";
  ASSERT_TRUE(waitFor([&] { return fs::exists(ready) && fs::exists(frame); }, 30)) << "the menu was not reached";
  const nlohmann::json menu = readJson(ready);
  ASSERT_EQ(menu.value("scene", ""), "menu");
  const Picture drawn = readPicture(frame);
  ASSERT_EQ(drawn.width, 1280);

  // Wider (bars at the sides), then narrower (bars above and below) than the picture.
  const std::pair<int, int> sizes[] = {{1500, 640}, {1000, 800}};
  for (const auto& size : sizes) {
    const int w = size.first, h = size.second;
    x.resize(w, h);
    const Place place = placeOf(1280, 720, w, h);
    auto inBars = [&](int px, int py) {
      return px < place.x - 1 || py < place.y - 1 || px > place.x + place.w || py > place.y + place.h;
    };
    // The picture once the game has shown a frame at the new size: black bars, the menu scaled between them.
    const bool letterboxed = waitFor([&] {
      if (x.size() != std::pair{w, h}) return false;
      const Picture shown = x.image(w, h);
      if (shown.width != w) return false;
      double difference = 0;
      int compared = 0;
      for (int py = 0; py < h; py += 4)
        for (int px = 0; px < w; px += 4) {
          const std::uint32_t s = shown.at(px, py);
          if (inBars(px, py)) {
            if (s != 0) return false;
            continue;
          }
          const int fx = std::clamp(static_cast<int>((px - place.x) / place.scale), 0, 1279);
          const int fy = std::clamp(static_cast<int>((py - place.y) / place.scale), 0, 719);
          difference += testing_support::difference(s, drawn.at(fx, fy));
          ++compared;
        }
      // The menu moves a little (its clouds); a cropped or unscaled picture differs everywhere.
      return compared > 0 && difference / compared < 24;
    }, 15);
    EXPECT_TRUE(letterboxed) << "at " << w << "x" << h << " the window does not show the picture scaled and centred";
  }

  // The play button, clicked where the resized window shows it: the menu fades out.
  nlohmann::json play;
  for (const auto& o : menu["objects"])
    if (o.value("name", "") == "play_btn") play = o;
  ASSERT_FALSE(play.is_null()) << menu.dump();
  const int w = sizes[1].first, h = sizes[1].second;
  const Place place = placeOf(1280, 720, w, h);
  auto brightness = [&] {
    double sum = 0;
    for (const std::uint32_t p : x.image(w, h).rgb) sum += red(p) + green(p) + blue(p);
    return sum / (w * h);
  };
  const double lit = brightness();
  x.click(static_cast<int>(place.x + play["x"].get<double>() * place.scale),
          static_cast<int>(place.y + play["y"].get<double>() * place.scale));
  EXPECT_TRUE(waitFor([&] { return brightness() < lit / 2; }, 10)) << "the menu did not fade out";
  x.close();
  ASSERT_TRUE(waitFor([&] { return game.ended(); }, 20)) << "the window did not close";
  EXPECT_EQ(game.exitCode(), 0);
  const nlohmann::json after = readJson(end);
  EXPECT_NE(after.value("scene", "menu"), "menu") << "the click did not press the play button: " << after["scenes"].dump();
}

INSTANTIATE_TEST_SUITE_P(Drawings, ResizedWindow,
                         testing::Values(Drawing{"OwnFrame", ""}, Drawing{"RendererCanvas", "SDL_RENDER_DRIVER=software"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Window, AWindowLargerThanTheDesktopOpensInsideIt) {
  if (!inner()) return runUnderXvfb("1024x768");
  XServer x;
  ASSERT_TRUE(x.open()) << "no X display";
  const fs::path shot = scratch("fitted.png");
  const fs::path script = scratch("fitted.txt");
  // Closed by the test once it has looked: a slow start under load still ends in time to be looked at.
  std::ofstream(script) << "3500 screenshot " << shot.string() << "\n60000 quit\n";
  Game game({"--window", "2340x1080", "--data-dir", scratch("data-fit").string(), "--script", script.string()});
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(x.findWindow(game.pid(), "Glomble")) << "the game's window did not appear";
  const auto [w, h] = x.size();
  EXPECT_LE(w, 1024);
  EXPECT_LE(h, 768);
  EXPECT_NEAR(static_cast<double>(w) / h, 2340.0 / 1080, 0.01) << w << "x" << h;
  ASSERT_TRUE(waitFor([&] { return fs::exists(shot) || game.ended(); }, 30)) << "no screenshot was taken";
  x.close();
  ASSERT_TRUE(waitFor([&] { return game.ended(); }, 30)) << "the window did not close";
  EXPECT_EQ(game.exitCode(), 0);
  const Picture p = readPicture(shot);
  EXPECT_EQ(std::pair(p.width, p.height), std::pair(w, h)) << "the game draws at the size of its window";
}

// Whether a dumped object's box covers a point of the content area; the places of buttons are their centres.
bool covers(const nlohmann::json& o, double x, double y) {
  return std::abs(x - o["x"].get<double>()) <= o["width"].get<double>() / 2 &&
         std::abs(y - o["y"].get<double>()) <= o["height"].get<double>() / 2;
}

// The default window, 1280x720 pixels, shows the 1423x800 content area of a 16:9 screen: a click lands on what
// is drawn under it, not on the content point that the window's pixel would be by itself.
TEST(Window, AClickInTheDefaultWindowLandsOnTheButtonDrawnUnderIt) {
  if (!inner()) return runUnderXvfb("1600x1000");
  XServer x;
  ASSERT_TRUE(x.open()) << "no X display";
  // A dump every quarter of a second, to see the scene the click asks for.
  const fs::path now = scratch("default-now.json"), script = scratch("default.txt");
  {
    std::ofstream out(script);
    for (int ms = 3000; ms < 60000; ms += 250) out << ms << " dump " << now.string() << "\n";
    out << "60000 quit\n";
  }
  Game game({"--seed", "3", "--data-dir", scratch("data-default").string(), "--script", script.string()});
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(x.findWindow(game.pid(), "Glomble")) << "the game's window did not appear";
  ASSERT_EQ(x.size(), std::pair(1280, 720));
  // Each dump is renamed into its place whole: the file is there in full, or not yet.
  auto dumped = [&] { return fs::exists(now) ? readJson(now) : nlohmann::json(); };
  nlohmann::json menu;
  ASSERT_TRUE(waitFor([&] { return (menu = dumped()).is_object(); }, 30)) << "the menu was not reached";
  ASSERT_EQ(menu.value("scene", ""), "menu");
  nlohmann::json play;
  for (const auto& o : menu["objects"])
    if (o.value("name", "") == "play_btn") play = o;
  ASSERT_FALSE(play.is_null()) << menu.dump();

  // A tenth of the button's width in from its left edge, where the window's pixel, taken for a content point
  // (a tenth nearer the corner), lies left of every button.
  const double aimX = play["x"].get<double>() - play["width"].get<double>() * 0.4, aimY = play["y"].get<double>();
  const Place place = placeOf(1423, 800, 1280, 720);
  const int px = static_cast<int>(std::lround(place.x + aimX * place.scale));
  const int py = static_cast<int>(std::lround(place.y + aimY * place.scale));
  for (const auto& o : menu["objects"])
    ASSERT_FALSE(covers(o, px, py)) << "the window's own pixel lies on " << o.dump() << ", mapped or not";
  x.click(px, py);
  nlohmann::json last;
  const bool played = waitFor([&] {
    last = dumped();
    const nlohmann::json& scenes = last["scenes"];
    return !scenes.empty() && scenes.back().at(1) == "level1";
  }, 10);
  EXPECT_TRUE(played) << "the click did not press the play button: " << last["scenes"].dump();
  x.close();
  ASSERT_TRUE(waitFor([&] { return game.ended(); }, 20)) << "the window did not close";
  EXPECT_EQ(game.exitCode(), 0);
}

// The window of this title among those a window manager has taken on (which it puts inside frames of its own).
Window managedWindow(Display* dpy, const std::string& title) {
  const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
  for (const long client : longs(dpy, DefaultRootWindow(dpy), "_NET_CLIENT_LIST")) {
    XTextProperty name{};
    const Window w = static_cast<Window>(client);
    if (!XGetTextProperty(dpy, w, &name, netName) || !name.value) continue;
    const bool found = title == reinterpret_cast<const char*>(name.value);
    XFree(name.value);
    if (found) return w;
  }
  return 0;
}

// A desktop's window manager (openbox) frames the window with a title bar and borders: a window asked larger
// than the desktop opens with its frame inside the desktop's work area, of the same shape.
TEST(Window, AWindowLargerThanTheDesktopOpensInsideItWithItsFrame) {
  if (!inner()) {
    if (std::system("command -v openbox > /dev/null 2>&1") != 0) GTEST_SKIP() << "openbox is not installed";
    return runUnderXvfb("1920x1080");
  }
  const std::unique_ptr<Display, int (*)(Display*)> dpy(XOpenDisplay(nullptr), XCloseDisplay);
  ASSERT_TRUE(dpy) << "no X display";
  const Window root = DefaultRootWindow(dpy.get());
  Game manager({}, "openbox");
  ASSERT_TRUE(manager.started());
  std::vector<long> area;  // x, y, width, height, for each of its desktops
  ASSERT_TRUE(waitFor([&] { return (area = longs(dpy.get(), root, "_NET_WORKAREA")).size() >= 4; }, 20))
      << "the window manager did not start";

  const fs::path shot = scratch("framed.png"), script = scratch("framed.txt");
  // Closed by the test once it has looked: a slow start under load still ends in time to be looked at.
  std::ofstream(script) << "3500 screenshot " << shot.string() << "\n60000 quit\n";
  Game game({"--window", "3840x2160", "--data-dir", scratch("data-framed").string(), "--script", script.string()});
  ASSERT_TRUE(game.started());
  // The game's window goes at its end, maybe between two of the requests about it.
  XSetErrorHandler(recordXError);
  Window window = 0;
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<long> frame;  // left, right, top, bottom
  bool inside = false;
  waitFor([&] {
    if (!window) window = managedWindow(dpy.get(), "Glomble");
    XWindowAttributes a;
    Window child = 0;
    if (window && (frame = longs(dpy.get(), window, "_NET_FRAME_EXTENTS")).size() == 4 &&
        XGetWindowAttributes(dpy.get(), window, &a) && XTranslateCoordinates(dpy.get(), window, root, 0, 0, &x, &y, &child)) {
      w = a.width;
      h = a.height;
      inside = x - frame[0] >= area[0] && y - frame[2] >= area[1] && x + w + frame[1] <= area[0] + area[2] &&
               y + h + frame[3] <= area[1] + area[3];
    }
    return inside || game.ended();
  }, 20);
  ASSERT_NE(window, 0u) << "the game's window did not appear";
  EXPECT_TRUE(inside) << "the window " << w << "x" << h << " at " << x << "," << y << " and its frame do not fit the "
                      << area[2] << "x" << area[3] << " work area";
  EXPECT_NEAR(static_cast<double>(w) / h, 3840.0 / 2160, 0.01) << w << "x" << h;
  ASSERT_TRUE(waitFor([&] { return fs::exists(shot) || game.ended(); }, 30)) << "no screenshot was taken";
  askToClose(dpy.get(), window);
  XSync(dpy.get(), False);
  ASSERT_TRUE(waitFor([&] { return game.ended(); }, 30)) << "the window did not close";
  EXPECT_EQ(game.exitCode(), 0);
  const Picture p = readPicture(shot);
  EXPECT_EQ(std::pair(p.width, p.height), std::pair(w, h)) << "the game draws at the size of its window";
}

}  // namespace
