// The game in a browser page: one WebGL 2 canvas through GLFW's JavaScript window, the
// browser's frame callback as the loop, touches from the page's own touch events, OpenAL sound,
// and the data folder kept in IndexedDB (mounted and read back by pre.js before main runs).
#include <emscripten.h>
#include <emscripten/html5.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "ads/AdsServices.h"
#include "base/GameSounds.h"
#include "engine/audio/Audio.h"
#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/SaveWriter.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "kit/BuildSettings.h"
#include "kit/Services.h"
#include "platform/gles/EdgeSmoothingCommand.h"
#include "platform/gles/Renderer.h"
#include "platform/glfw/GlfwKeys.h"
#include "platform/shared/DrawingBuffer.h"
#include "platform/shared/Driver.h"
#include "platform/shared/DynamicResolution.h"
#include "platform/shared/PointerInput.h"
#include "platform/shared/StillScreen.h"
#include "platform/web/DataFolderWatch.h"
#include "platform/web/PackedWalls.h"
#include "platform/web/PageCalls.h"
#include "platform/web/PageVoice.h"
#include "platform/web/TouchInput.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebBridge.h"
#include "platform/web/WebClipboard.h"
#include "wallfile/CataloguePack.h"

namespace platform {
namespace {
using Json = nlohmann::ordered_json;
constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataDir = "/data";
constexpr const char* kContentDir = "/content";
// After a touch the browser may still send the mouse events it makes up from it.
constexpr double kSyntheticMouseMs = 800.0;
constexpr std::pair<const char*, const char*> kDesktopHints[] = {
    {"TAP TO PLAY", "CLICK TO PLAY"},
    {"SWIPE TO PAINT", "DRAG OR ARROW KEYS"},
};

// A point of the start named in the page's performance timeline ("housecoat:NAME"), where the
// browser's tools and the start-up measurements find it.
void mark(const char* name) {
  EM_ASM(
      {
        if (self.performance && performance.mark) performance.mark('housecoat:' + UTF8ToString($0));
      },
      name);
}

// The canvas's drawing buffer is sized only when its size changes: each size set makes the
// browser allocate and clear the buffer again, tens of milliseconds on a software renderer. The
// page's WebGL 2 check already made it at the size the start asks for.
void sizeCanvas(int width, int height) {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  if (w != width || h != height) emscripten_set_canvas_element_size(kCanvas, width, height);
}

engine::RuntimePlatform pagePlatform() {
  switch (hc_js_platform()) {
    case 1:
      return engine::RuntimePlatform::Android;
    case 2:
      return engine::RuntimePlatform::IPhone;
    default:
      return engine::RuntimePlatform::Desktop;
  }
}

class WebApp {
 public:
  bool start(std::string& error);
  void tick();
  std::string command(const std::string& line);
  void closeAd();
  // The player's first touch, click or key: sound can start now (a browser holds an audio
  // context made before it suspended; made here it runs).
  void openSound();
  // The page was hidden and is shown again: the time away is not one long frame.
  void resumeClock() { lastMs_ = emscripten_get_now(); }
  engine::Focus& focus() { return engine_->service<engine::Focus>(); }

 private:
  void resize();
  // Frames on a timer at the resting rate, or on every display frame.
  void rest(bool resting);
  void forwardTouches(int type, const EmscriptenTouchEvent& e);
  bool touchRecent() const {
    return touch_.active() || emscripten_get_now() - lastTouchMs_ < kSyntheticMouseMs;
  }
  void syncData(const std::vector<std::filesystem::path>& files);
  void syncChanges() { syncData(dataWatch_.changes()); }
  void sayDesktopHints();
  Json hintsShown() const;
  void reportToPage();
  void installAutomation();
  Json resolutionState() const;

  GLFWwindow* window_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<Driver> driver_;
  PointerInput pointer_;
  TouchInput touch_;
  DataFolderWatch dataWatch_{kDataDir};
  engine::RuntimePlatform platform_ = engine::RuntimePlatform::Desktop;
  int width_ = 1, height_ = 1;  // the canvas's pixels
  double cssWidth_ = 1, cssHeight_ = 1;
  double ratio_ = 1;  // device pixels per CSS pixel
  double lastMs_ = 0, lastTouchMs_ = -1e9;
  int shownScene_ = -1;
  bool adShowing_ = false;
  int adSecondsLeft_ = -1;
  long long syncRequests_ = 0;
  double frameMs_ = 0, drawMs_ = 0;
  // A still page keeps its last picture: the canvas is left alone until something changes.
  StillScreen still_;
  drawingbuffer::DynamicResolution resolution_;
  FrameActivity activity_;
  long long framesRun_ = 0, framesDrawn_ = 0;
  int drawnWidth_ = 0, drawnHeight_ = 0;
  bool mustRedraw_ = false;           // the picture changed without the game changing (edge smoothing)
  Json lastTouches_ = Json::array();  // what the engine was given in the last frame
  bool stopped_ = false;
  bool soundOpened_ = false;
  // Nothing was pending after the last frame: frames run at the resting rate until it changes.
  bool resting_ = false;
  static constexpr double kRestingFrameMs = 50.0;
};

void WebApp::resize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  ratio_ = std::max(emscripten_get_device_pixel_ratio(), 0.25);
  cssWidth_ = std::max(w, 1.0);
  cssHeight_ = std::max(h, 1.0);
  // GLFW's canvas ignores the device's pixel ratio: the canvas is sized here, to every pixel up
  // to the drawing buffer's budget (a dense phone screen is drawn a little softer, not slower).
  // Within that, as many as the frames keep up with (DynamicResolution.h), never fewer than the
  // screen's CSS pixels.
  const double top = drawingbuffer::fit(cssWidth_, cssHeight_, ratio_).pixelsPerCssPixel;
  resolution_.setRange(std::min(1.0, top), top);
  const drawingbuffer::Size buffer = drawingbuffer::fit(cssWidth_, cssHeight_, resolution_.scale());
  if (renderer_) renderer_->setScreenDensity(buffer.pixelsPerCssPixel);
  const int pw = buffer.width;
  const int ph = buffer.height;
  if (pw != width_ || ph != height_) {
    width_ = pw;
    height_ = ph;
    sizeCanvas(width_, height_);
  }
  pointer_.setSizes({static_cast<float>(width_), static_cast<float>(height_)},
                    {static_cast<float>(width_), static_cast<float>(height_)});
  // A CSS inch is 96 of its pixels on a desktop; phones size theirs near 160 to the inch.
  const double cssPerInch = platform_ == engine::RuntimePlatform::Desktop ? 96.0 : 160.0;
  // The drawing buffer may hold fewer pixels than the device has: positions and insets are in its pixels.
  const double px = buffer.pixelsPerCssPixel;
  if (engine_) engine_->input().setScreen(width_, height_, static_cast<float>(cssPerInch * px));
  // The page keeps the device's safe-area insets (CSS pixels: top, right, bottom, left).
  double in[4] = {0, 0, 0, 0};
  EM_ASM(
      {
        var s = Module.hcSafeInsets;
        if (!s) return;
        for (var i = 0; i < 4; i++) HEAPF64[($0 >> 3) + i] = +s[i] || 0;
      },
      in);
  if (engine_)
    engine_->input().setSafeInsets(glm::vec4(static_cast<float>(in[3] * px), static_cast<float>(in[2] * px),
                                             static_cast<float>(in[1] * px), static_cast<float>(in[0] * px)));
}

void WebApp::forwardTouches(int type, const EmscriptenTouchEvent& e) {
  const double sx = width_ / cssWidth_, sy = height_ / cssHeight_;
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    if (!t.isChanged) continue;
    const glm::vec2 p{static_cast<float>(t.targetX * sx), static_cast<float>(height_ - t.targetY * sy)};
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        touch_.began(t.identifier, p);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        touch_.moved(t.identifier, p);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        touch_.ended(t.identifier, p, false);
        break;
      case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        touch_.ended(t.identifier, p, true);
        break;
      default:
        break;
    }
  }
  lastTouchMs_ = emscripten_get_now();
}

// The scenes' hints speak to a touch screen; a desktop player has a mouse and keys.
void WebApp::sayDesktopHints() {
  if (platform_ != engine::RuntimePlatform::Desktop) return;
  for (engine::Text* t : engine_->world().findObjectsOfType<engine::Text>(true)) {
    for (const auto& [touch, desktop] : kDesktopHints)
      if (t->text == touch) t->text = desktop;
  }
}

// Only the files named are written to IndexedDB (or removed from it): another tab's saves in
// files this tab did not touch stay as they are.
// The hint texts in the scene now, of either kind: what the player is told to do.
Json WebApp::hintsShown() const {
  Json out = Json::array();
  for (engine::Text* t : engine_->world().findObjectsOfType<engine::Text>(true))
    for (const auto& [touch, desktop] : kDesktopHints)
      if (t->text == touch || t->text == desktop) out.push_back(t->text);
  return out;
}

void WebApp::syncData(const std::vector<std::filesystem::path>& files) {
  if (files.empty()) return;
  std::string lines;
  for (const auto& f : files) lines += f.generic_string() + "\n";
  ++syncRequests_;
  hc_js_sync(lines.c_str());
}

bool WebApp::start(std::string& error) {
  mark("main");
  hc_js_install();
  platform_ = pagePlatform();
  // The download carries the wall catalogue packed (scripts/web_content.py): the game reads its
  // files from the pack, as the native content has them (PackedWalls).
  const double packStart = emscripten_get_now();
  std::string packProblem;
  std::unique_ptr<wallfile::PackedCatalogue> packedWalls =
      wallfile::readPackedCatalogue(std::filesystem::path(kContentDir) / "Walls", &packProblem);
  if (!packedWalls && !packProblem.empty()) {
    error = packProblem;
    return false;
  }
  engine::Log::info("walls: " + std::to_string(packedWalls ? packedWalls->size() : 0) + " packed, read in " +
                    std::to_string(static_cast<int>(emscripten_get_now() - packStart)) + " ms");
  mark("walls");
  // Before GLFW starts: at the canvas, listeners run in the order they were added, and GLFW's
  // (added by glfwInit) make a mouse press of every touch start, which must find the touch known.
  const auto onTouch = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
    static_cast<WebApp*>(self)->forwardTouches(type, *e);
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events from the page
  };
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);

  if (!glfwInit()) {
    error = "no window";
    return false;
  }
  // A page that asks for it (the browser tests, to keep their pixel positions still) draws
  // every pixel the budget allows from the start: window.housecoatOptions.resolution = 'full'.
  if (EM_ASM_INT(
          { return (window.housecoatOptions && window.housecoatOptions.resolution == "full") ? 1 : 0; }))
    resolution_.setAuto(false);
  resize();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_SAMPLES, drawingbuffer::samplesFor({width_, height_, 1.0}, 4));
  window_ = glfwCreateWindow(width_, height_, "housecoat", nullptr, nullptr);
  if (!window_) {
    error = "no WebGL 2 context";
    return false;
  }
  glfwMakeContextCurrent(window_);
  mark("context");
  // GLFW set the canvas to the size asked for; the canvas's own CSS size rules from here.
  sizeCanvas(width_, height_);

  engine::EngineOptions eo;
  eo.dataDir = kDataDir;
  eo.contentDir = kContentDir;
  eo.seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^ 0x9e3779b97f4a7c15ull;
  eo.platform = platform_;
  eo.screenWidth = width_;
  eo.screenHeight = height_;
  engine_ = std::make_unique<engine::Engine>(eo);
  if (packedWalls) engine_->resources().mount("Walls", std::make_shared<PackedWalls>(std::move(packedWalls)));
  mark("engine");
  resize();
  // Every commit of the save writer (preferences, the kit's storage, ...) goes to IndexedDB.
  engine_->saves().addCommitListener([this](const std::vector<std::filesystem::path>& written) {
    dataWatch_.note(written);
    syncData(written);
  });

  renderer_ = std::make_unique<render::Renderer>(eo.contentDir, true);
  if (!renderer_->init(error)) {
    error = "the WebGL 2 context cannot draw: " + error;
    return false;
  }
  mark("renderer");

  // The kit's stand-ins with the page's console and tabs, before the game first asks for them.
  auto& kit = KitServices::of(*engine_);
  kit.setBridge(std::make_unique<WebBridge>(BuildSettings::of(*engine_).bridgeClass, engine_->dataDir(),
                                            &kit.calls(), [this] { syncChanges(); }));
  kit.setUrlOpener(std::make_unique<WebUrlOpener>(&kit.calls()));
  kit.setClipboard(std::make_unique<WebClipboard>());

  // The download carries no sound files: the effects are made from code, the same samples.
  useMadeGameSounds(engine_->service<engine::Audio>());
  game::install(*engine_);
  installPageVoice(*engine_);
  mark("game");
  // The sound device waits for the player's first gesture (openSound): made now it would cost the
  // first frame tens of milliseconds and still be held silent by the browser.
  engine::Log::info("sound: from the first touch, click or key");
  installAutomation();

  glfwSetWindowUserPointer(window_, this);
  glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
    auto* app = static_cast<WebApp*>(glfwGetWindowUserPointer(w));
    if (!app->touchRecent()) app->pointer_.cursor(x, y);
  });
  glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
    auto* app = static_cast<WebApp*>(glfwGetWindowUserPointer(w));
    // GLFW makes clicks out of touches, at the last mouse position: the touch path has them.
    if (button != GLFW_MOUSE_BUTTON_LEFT || app->touchRecent()) return;
    if (action == GLFW_PRESS || action == GLFW_RELEASE) app->pointer_.button(action == GLFW_PRESS);
  });
  glfwSetScrollCallback(window_, [](GLFWwindow* w, double, double dy) {
    static_cast<WebApp*>(glfwGetWindowUserPointer(w))->pointer_.scroll(dy);
  });
  // Ctrl+C and Ctrl+V reach the game as the page's own copy and paste (index.html), with its text.
  glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int mods) {
    if (action != GLFW_PRESS) return;
    auto* app = static_cast<WebApp*>(glfwGetWindowUserPointer(w));
    // Enter and Space press the focused control, or the menu's play control when none has the
    // focus (the game's keyboard focus, engine/ui/Focus.h).
    if (const auto k = gameKey(key, mods)) app->pointer_.key(*k);
  });
  // The page's key presses as characters (a name being typed reads them).
  glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned int codepoint) {
    static_cast<WebApp*>(glfwGetWindowUserPointer(w))->pointer_.character(codepoint);
  });
  if (!engine_->world().loadSceneNow("LoadingScene")) {
    error = "cannot load the first scene from " + eo.contentDir.string();
    return false;
  }
  mark("first-scene");
  driver_ = std::make_unique<Driver>(*engine_, 1.f / 60.f);
  dataWatch_.mark();
  lastMs_ = emscripten_get_now();
  return true;
}

void WebApp::reportToPage() {
  const auto& world = engine_->world();
  if (world.sceneHandle() != shownScene_) {
    shownScene_ = world.sceneHandle();
    sayDesktopHints();
    hc_js_scene_shown(world.sceneName().c_str(), static_cast<int>(engine_->time().frameCount));
  }
  if (auto* network = ads::AdsServices::of(*engine_).localNetwork()) {
    const ads::AdOverlay& o = network->overlay();
    const int secondsLeft = o.showing ? static_cast<int>(std::ceil(o.timeLeft)) : -1;
    if (o.showing != adShowing_ || secondsLeft != adSecondsLeft_) {
      adShowing_ = o.showing;
      adSecondsLeft_ = secondsLeft;
      hc_js_ad_overlay(o.showing ? 1 : 0, o.placement.c_str(), o.timeLeft, o.duration);
    }
  }
}

void WebApp::rest(bool resting) {
  if (resting == resting_) return;
  resting_ = resting;
  // Changed from inside a frame only, so a paused page (hidden, or its game taken by another
  // tab) is never started again from here.
  if (resting)
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(kRestingFrameMs));
  else
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void WebApp::tick() {
  if (stopped_) return;
  const double now = emscripten_get_now();
  const float dt = static_cast<float>((now - lastMs_) / 1000.0);
  lastMs_ = now;
  resize();
  engine::InputFrame& in = engine_->pendingInput();
  pointer_.fill(in);
  touch_.fill(in, platform_ == engine::RuntimePlatform::Desktop);
  lastTouches_ = Json::array();
  for (const engine::Touch& t : in.touches)
    lastTouches_.push_back(Json{{"finger", t.fingerId},
                                {"phase", static_cast<int>(t.phase)},
                                {"position", {t.position.x, t.position.y}}});
  const double t0 = emscripten_get_now();
  engine_->frame(dt);
  const double t1 = emscripten_get_now();
  ++framesRun_;
  const bool resized = width_ != drawnWidth_ || height_ != drawnHeight_;
  activity_ =
      still_.observe(*engine_, resized || mustRedraw_, static_cast<int>(renderer_->stats().particles));
  // A still page needs frames only for its clock and routines: a few a second do, on a timer,
  // the clock taking the real time between them. The first frame that has anything to show
  // (input, a command's effect, a routine's change) draws and brings every display frame back.
  rest(!mustDraw(activity_));
  if (resting_) resolution_.paused();
  if (!resting_) {
    renderer_->draw(*engine_, width_, height_);
    still_.drawn(*engine_);
    mustRedraw_ = false;
    drawnWidth_ = width_;
    drawnHeight_ = height_;
    ++framesDrawn_;
    resolution_.frameDrawn(now, !lastTouches_.empty());
    const double t2 = emscripten_get_now();
    drawMs_ += ((t2 - t1) - drawMs_) * 0.1;
  }
  // Smoothed costs of the last frames, for the state's "web" section.
  frameMs_ += ((t1 - t0) - frameMs_) * 0.1;
  syncChanges();
  reportToPage();
  if (engine_->quitRequested() || driver_->finished()) {
    // A page cannot close itself: the loop stops and the page says so, its saves stored first.
    engine_->saves().commit();
    stopped_ = true;
    emscripten_cancel_main_loop();
    hc_js_scene_shown("", static_cast<int>(engine_->time().frameCount));
  }
}

std::string WebApp::command(const std::string& line) {
  const Json answer = driver_->execute(line);
  reportToPage();
  return Driver::dump(answer);
}

void WebApp::openSound() {
  if (soundOpened_ || stopped_) return;
  soundOpened_ = true;
  std::string why;
  auto device = WebAudioDevice::open(why);
  engine::Log::info(device ? "sound: " + device->name() : "sound: " + why);
  if (device) engine_->service<engine::Audio>().setDevice(std::move(device));
}

void WebApp::closeAd() {
  if (auto* network = ads::AdsServices::of(*engine_).localNetwork()) network->close();
}

Json WebApp::resolutionState() const {
  return Json{{"mode", resolution_.isAuto() ? "auto" : "full"},
              {"pixelsPerCssPixel", static_cast<double>(width_) / cssWidth_},
              {"lowest", resolution_.lowest()},
              {"highest", resolution_.highest()},
              {"stepsDown", resolution_.stepsDown()},
              {"stepsUp", resolution_.stepsUp()}};
}

void WebApp::installAutomation() {
  render::addEdgeSmoothingCommand(engine_->automation(), *renderer_, mustRedraw_);
  engine_->automation().addStateSection("web", [this] {
    return Json{{"canvas", {width_, height_}},
                {"cssSize", {cssWidth_, cssHeight_}},
                {"devicePixelRatio", ratio_},
                {"dpi", engine_->input().dpi()},
                {"dataDir", kDataDir},
                {"syncRequests", syncRequests_},
                {"frameMs", frameMs_},
                {"drawMs", drawMs_},
                {"touches", lastTouches_},
                {"framesRun", framesRun_},
                {"framesDrawn", framesDrawn_},
                {"pending", pendingNames(activity_)},
                {"samples", renderer_->screenSamples()},
                {"edgeSmoothing", renderer_->edgeSmoothing()},
                {"hints", hintsShown()},
                {"resolution", resolutionState()}};
  });
  engine_->automation().addCommand(
      "resolution",
      [this](const std::vector<std::string>& args) {
        if (args.size() > 1 || (args.size() == 1 && args[0] != "auto" && args[0] != "full"))
          throw std::invalid_argument("usage: resolution [auto|full]");
        if (args.size() == 1) {
          resolution_.setAuto(args[0] == "auto");
          resize();
          mustRedraw_ = true;
        }
        Json answer = resolutionState();
        answer["ok"] = true;
        return answer;
      },
      "resolution [auto|full]");
}

std::unique_ptr<WebApp>& app() {
  static std::unique_ptr<WebApp> instance;
  return instance;
}

}  // namespace
}  // namespace platform

extern "C" {

// The page's test hook: one automation command in, the driver's JSON answer out.
EMSCRIPTEN_KEEPALIVE const char* hc_command(const char* line) {
  static std::string answer;
  auto& a = platform::app();
  answer = a ? a->command(line ? line : "") : std::string(R"({"error": "the game has not started"})");
  return answer.c_str();
}

// The page is shown again after it was hidden (its loop was paused).
EMSCRIPTEN_KEEPALIVE void hc_page_shown() {
  if (auto& a = platform::app()) a->resumeClock();
}

// The player's first gesture: sound may start.
EMSCRIPTEN_KEEPALIVE void hc_sound_unlocked() {
  if (auto& a = platform::app()) a->openSound();
}

// Tab in the page (index.html): past the game's last control (Shift+Tab: before its first) the
// page's own focus moves on, out of the canvas; coming back in, the game's first (last) control.
EMSCRIPTEN_KEEPALIVE int hc_focus_leaves(int backwards) {
  auto& a = platform::app();
  return !a || a->focus().leaves(backwards != 0);
}
EMSCRIPTEN_KEEPALIVE void hc_focus_enter(int backwards) {
  if (auto& a = platform::app()) a->focus().enter(backwards != 0);
}

// The ad overlay's close control.
EMSCRIPTEN_KEEPALIVE void hc_ad_close() {
  if (auto& a = platform::app()) a->closeAd();
}
}

int main() {
  auto& a = platform::app();
  a = std::make_unique<platform::WebApp>();
  std::string error;
  if (!a->start(error)) {
    std::fprintf(stderr, "housecoat: %s\n", error.c_str());
    hc_js_start_failed(error.c_str());
    a.reset();
    return 1;
  }
  emscripten_set_main_loop([] { platform::app()->tick(); }, 0, false);
  return 0;
}
