/*
 * Builds the screens shown when a game is lost or won, one class whose texts, font, sounds and
 * saved progress follow from a ResultScreenKind. The constructor lays out the objects and hooks up
 * their touches; newScreen then loads the sounds, records progress and allows the restart, and
 * clean unhooks the touches. The buttons all go through pressControl, which shares canReset_ with
 * the background's restartTouch, the way back to level1.
 */
#include "legacy/result_screen.hpp"

#include <array>

#include "engine/platform/runtime.hpp"
#include "legacy/event_sound.hpp"
#include "legacy/old_screen_settings.hpp"
#include "legacy/stand_ins.hpp"
#include "shell/device.hpp"
#include "shell/game_state.hpp"
#include "shell/random.hpp"
#include "shell/value_store.hpp"

namespace legacy {

// With ownFont false the texts take the game's current font, and placesTitleHigh moves the title
// up from the middle on most layouts.
const ResultScreenKind kLoseSilent{.title = "Game Over!",
                                   .secondLine = "try again",
                                   .placesTitleHigh = true,
                                   .ownFont = false,
                                   .tapFile = "tap.mp3",
                                   .beatsGame = false,
                                   .setsLevel19 = false,
                                   .livesOnRestart = 5};
// beatsGame makes this the kind that clears the stored resume level, can raise the furthest level,
// logs the win and plays the victory sound.
const ResultScreenKind kVictory{.title = "Victory!",
                                .secondLine = "more levels, modes, and features coming soon.",
                                .placesTitleHigh = false,
                                .ownFont = true,
                                .tapFile = "tap.wav",
                                .beatsGame = true,
                                .setsLevel19 = true,
                                .livesOnRestart = 3};
// Looks like kVictory but saves nothing, logs nothing and plays no victory sound; a restart gives
// five lives instead of three.
const ResultScreenKind kVictorySilent{.title = "Victory!",
                                      .secondLine = "more levels, modes, and features coming soon.",
                                      .placesTitleHigh = false,
                                      .ownFont = true,
                                      .tapFile = "tap.wav",
                                      .beatsGame = false,
                                      .setsLevel19 = true,
                                      .livesOnRestart = 5};

namespace {

// Not shipped with the game: fontconfig answers with the system font in its place.
constexpr const char* kHandwritingFont = "Handwriting-Dakota";

// tagline_ counts from 1, so tagline n is entry n - 1. The random pick in build names the upper
// bound 5 itself and has to change along with this array's size.
constexpr std::array<const char*, 5> kTaglines{
    "Want your voice to be heard?", "Got something to say?", "I want your feedback!", "Suggest a feature!",
    "Tell me you love me!",
};

const engine::Color kBackgroundColor{0.09, 0.11, 0.2, 1};
const engine::Color kBoxColor{0.2, 0.32, 0.55, 1};

}  // namespace

// The order matters: build passes font_ to the texts it makes, and attach hooks touches to the
// objects build has made.
ResultScreen::ResultScreen(const ResultScreenKind& kind) : kind_(kind), group_(engine::Group::create()) {
  const auto& screen = engine::runtime().screen();
  w_ = screen.contentWidth;
  h_ = screen.contentHeight;
  font_ = kind_.ownFont ? kHandwritingFont : shell::game().fontName;
  build();
  attach();
  if (kind_.beatsGame) valueStore::storeValue("resumeLVL.data", 0);
}

// A content width of 960 gets the phone layout on any device; besides the sizes, this decides
// whether the phone button dials or shows the number.
bool ResultScreen::isIphoneLayout() const { return device::profile().is_iPhone || w_ == 960; }

void ResultScreen::build() {
  auto& display = engine::runtime().display();
  engine::Group* g = group_.get();
  group_->name = "resultScreen";
  const bool iPhone = isIphoneLayout();

  auto background = display.newRect(g, w_ / 2, h_ / 2, w_, h_);
  background->fill = kBackgroundColor;
  background->name = "background";
  background_ = background;

  const double soundSize = 0.03027 * w_, musicSize = 0.03 * w_;
  toggles_ = std::make_unique<SoundToggles>(*g, SoundToggles::Place{w_ - soundSize / 2, soundSize / 2, soundSize},
                                            SoundToggles::Place{musicSize / 2, musicSize / 2, musicSize}, owner());

  double titleY = h_ / 2;
  // The width of 480 is tested first and so wins over the phone layout: with h_ at 320 the title
  // stands at 160, where the phone branch would give 112.
  if (kind_.placesTitleHigh) titleY = w_ == 480 ? 0.5 * h_ : iPhone ? 0.35 * h_ : 0.395 * h_;
  const double titleSize = kind_.placesTitleHigh && iPhone ? 0.15 * h_ : 0.13 * h_;
  auto title = display.newText(g, kind_.title, w_ / 2, titleY, font_, titleSize);
  title->name = "title";
  title_ = title;
  auto tryAgain = display.newText(g, kind_.secondLine, w_ / 2, 0.59 * h_, font_, 0.042 * h_);
  tryAgain->name = "tryAgain";
  tryAgain_ = tryAgain;

  makeCornerBox("highScoresButton", "High Scores", true, &ResultScreen::highScoresButtonPress);
  makeCornerBox("karmaButton", "Biggest Fans", false, &ResultScreen::karmaButtonPress);

  // The size of 10 by 10 is provisional. placeContact sets the real one at the end of build, since
  // it depends on the width of the text made below.
  auto box = display.newRect(g, w_ / 2, h_, 10, 10);
  box->fill = kBoxColor;
  box->name = "contactButton";
  contactButton_ = box;
  tagline_ = shell::random::between(1, 5);
  auto text = display.newText(g, kTaglines[tagline_ - 1], w_ / 2, h_, font_, (iPhone ? 0.0315 : 0.03) * h_);
  text->name = "contactText";
  contactText_ = text;
  const double iconSize = 0.0977 * w_;
  auto mail = display.newImage(g, "mail-corner.png", iconSize, iconSize);
  mail->name = "mailIcon";
  mailIcon_ = mail;
  auto phone = display.newImage(g, "phone-corner.png", iconSize, iconSize);
  phone->name = "phoneIcon";
  phoneIcon_ = phone;
  auto vm = display.newText(g, settings::kVoicemailLabel, w_ / 2, h_, font_, 0.023 * h_);
  vm->name = "vmText";
  vm->isVisible = false;
  vmText_ = vm;
  placeContact();
}

// Unlike the other buttons, these two get their touch here and not in attach; clean takes it off
// all the same. With w_ at 1000 a box is 200 wide, centred at 100 on the left or 900 on the right.
void ResultScreen::makeCornerBox(const char* name, const char* label, bool left,
                                 bool (ResultScreen::*press)(const engine::TouchEvent&)) {
  auto& display = engine::runtime().display();
  const double bw = 0.2 * w_, bh = 0.059 * h_;
  const double x = left ? bw / 2 : w_ - bw / 2, y = h_ - bh / 2;
  auto box = display.newRect(group_.get(), x, y, bw, bh);
  box->fill = kBoxColor;
  box->name = name;
  display.newText(group_.get(), label, x, y, font_, 0.025 * h_);
  box->touch = [this, press](const engine::TouchEvent& e) { return (this->*press)(e); };
  (left ? highScoresButton_ : karmaButton_) = box;
}

// Has to run after each change of the contact text or of vmText_'s visibility, because the box
// follows the text's width and the icons follow the box. A text 200 wide gives a box of 220, and
// each icon overlaps its end of the box by 5.5, a fortieth of the width.
void ResultScreen::placeContact() {
  auto* box = contactButton_.get();
  auto* text = contactText_.get();
  if (!box || !text) return;
  const double bw = 1.1 * text->width(), bh = (isIphoneLayout() ? 0.08 : 0.078) * h_;
  box->setSize(bw, bh);
  box->x = w_ / 2;
  box->y = h_ - bh / 2;
  const bool showsNumber = vmText_ && vmText_->isVisible;
  text->x = w_ / 2;
  // While the number shows, the text moves down a little to make room for the label above it in
  // the same box.
  text->y = box->y + (showsNumber ? 0.075 * bh : 0);
  const double left = box->x - bw / 2, right = box->x + bw / 2;
  if (auto* mail = mailIcon_.get()) {
    mail->x = left + 0.025 * bw - mail->width() / 2;
    mail->y = h_ - mail->height() / 2;
  }
  if (auto* phone = phoneIcon_.get()) {
    phone->x = right - 0.025 * bw + phone->width() / 2;
    phone->y = h_ - phone->height() / 2;
  }
  if (auto* vm = vmText_.get()) {
    vm->x = box->x;
    vm->y = box->y - 0.2 * bh;
  }
}

void ResultScreen::attach() {
  toggles_->attach();
  if (auto* b = background_.get()) b->touch = [this](const engine::TouchEvent& e) { return restartTouch(e); };
  if (auto* b = contactButton_.get()) b->touch = [this](const engine::TouchEvent& e) { return contactButtonPress(e); };
  if (auto* m = mailIcon_.get()) m->touch = [this](const engine::TouchEvent& e) { return mailButtonPress(e); };
  if (auto* p = phoneIcon_.get()) p->touch = [this](const engine::TouchEvent& e) { return phoneButtonPress(e); };
}

std::shared_ptr<engine::Group> ResultScreen::newScreen() {
  auto& g = shell::game();
  if (!device::profile().isSimulator) {
    tapSound_ = loadEffect(kind_.tapFile);
    if (kind_.beatsGame) victorySound_ = loadEffect("victory.wav");
  }
  if (kind_.beatsGame) {
    // Has to come before thisLevel is set to 19 below, or any win would count as level 19. The
    // stored level never goes down here: winning level 12 with 15 on record writes nothing, and a
    // missing level counts as 0.
    const int level = g.thisLevel.value_or(0);
    if (level > g.furthestLVL) {
      g.furthestLVL = level;
      valueStore::storeValue("furthestLVL.data", level);
    }
    analytics::logEvent("Beat Game.");
  }
  if (kind_.setsLevel19) g.thisLevel = 19;
  canReset_ = true;
  if (kind_.beatsGame && !effectsMuted()) playEvent(victorySound_);
  toggles_->showFlags();
  return group_;
}

// The touch closures hold a plain this, so they must be gone before the screen is destroyed. This
// undoes both attach and makeCornerBox.
void ResultScreen::clean() {
  toggles_->detach();
  for (engine::DisplayObject* o : std::initializer_list<engine::DisplayObject*>{
           background_.get(), contactButton_.get(), mailIcon_.get(), phoneIcon_.get(), highScoresButton_.get(),
           karmaButton_.get()})
    if (o) o->touch = nullptr;
}

void ResultScreen::playTap() const {
  if (!effectsMuted()) playEvent(tapSound_);
}

// Returns true just as the finger goes down, so a press acts once. The button handlers return
// false even then, leaving the touch unconsumed; canReset_ keeps the background from taking a
// quick tap on a button as a restart.
bool ResultScreen::pressControl(const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Began) return false;
  canReset_ = false;
  playTap();
  // Earlier presses' timers run on: the first to fire allows the restart again.
  after(200, [this] { canReset_ = true; });
  return true;
}

bool ResultScreen::contactButtonPress(const engine::TouchEvent& event) {
  // pressControl comes first, so a press while the number shows still sounds and holds off the
  // restart, but the text stays until the phone button puts it away.
  if (!pressControl(event) || (vmText_ && vmText_->isVisible)) return false;
  // Goes round from 1 to 5: 4 becomes 5, and 5 % 5 + 1 gives 1 again.
  tagline_ = tagline_ % static_cast<int>(kTaglines.size()) + 1;
  if (auto* text = contactText_.get()) text->setText(kTaglines[tagline_ - 1]);
  placeContact();
  return false;
}

bool ResultScreen::mailButtonPress(const engine::TouchEvent& event) {
  if (pressControl(event)) engine::runtime().native().openURL(std::string("mailto:") + settings::kContactAddress);
  return false;
}

bool ResultScreen::phoneButtonPress(const engine::TouchEvent& event) {
  if (!pressControl(event)) return false;
  if (isIphoneLayout()) {
    engine::runtime().native().openURL(std::string("tel:") + settings::kContactNumberDialled);
    return false;
  }
  auto* text = contactText_.get();
  auto* vm = vmText_.get();
  if (!text || !vm) return false;
  // The text shown is itself the state of this switch. tempText_ keeps the tagline so that the
  // second press can put it back.
  if (text->text() != settings::kContactNumberShown) {
    tempText_ = text->text();
    vm->isVisible = true;
    text->setText(settings::kContactNumberShown);
  } else {
    vm->isVisible = false;
    text->setText(tempText_);
  }
  placeContact();
  return false;
}

bool ResultScreen::highScoresButtonPress(const engine::TouchEvent& event) {
  if (pressControl(event)) gameNetwork::showLeaderboards();
  return false;
}

bool ResultScreen::karmaButtonPress(const engine::TouchEvent& event) {
  if (pressControl(event)) gameNetwork::showHighScores(settings::kFansLeaderboard);
  return false;
}

bool ResultScreen::restartTouch(const engine::TouchEvent& event) {
  // Acts when the finger lifts, by which time a button press that began the touch has already
  // cleared canReset_. The sound toggles can hold off the restart too.
  if (event.phase != engine::TouchPhase::Ended || !canReset_ || !toggles_->canStart()) return false;
  playTap();
  shell::game().lives = kind_.livesOnRestart;
  changeScene("level1");
  return false;
}

}  // namespace legacy
