/*
 * Runs the game in a GLFW window: it opens a GL context, builds the engine and renderer on it,
 * then loops over script commands and frames until something asks to quit. Input callbacks feed
 * pointer_, and present(), hooked to the end of the engine's frame, draws if needed, paces, polls
 * events and hands the input over for the next frame. The order of setup matters: the window comes
 * first, then the engine (updateSizes writes to its input), then the renderer, the services and
 * the scene. Teardown goes the other way for the renderer and the window. Two meters count the
 * same frames from different starting points.
 */
#include "platform/glfw/DesktopApp.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "ads/AdOverlayView.h"
#include "ads/AdsServices.h"
#include "engine/audio/Audio.h"
#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/SaveWriter.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "game/Game.h"
#include "kit/Services.h"
#include "platform/gles/EdgeSmoothingCommand.h"
#include "platform/gles/Gl.h"
#include "platform/gles/Renderer.h"
#include "platform/glfw/DesktopClipboard.h"
#include "platform/glfw/DesktopUrlOpener.h"
#include "platform/glfw/GlfwKeys.h"
#include "platform/glfw/ScriptSource.h"
#include "platform/glfw/TextsCommand.h"
#include "platform/openal/OpenAlDevice.h"
#include "platform/shared/Driver.h"
#include "platform/shared/PointerInput.h"
#include "platform/shared/StillScreen.h"

namespace platform {
namespace {
using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

// Holds the last text GLFW reported. The error callback is a plain function pointer that cannot
// capture, so it leaves the text here for openWindow to read. It is not cleared between attempts,
// so a later report replaces an earlier one.
std::string& glfwError() {
  static std::string text;
  return text;
}

// What to do where there is no display, in the words of the command that started the game:
// scripts/play says it is the one (HC_PLAY_COMMAND), otherwise the program's own name.
std::string noDisplayAdvice(const char* argv0) {
  // An empty variable counts as unset, and so does an empty argv0. With HC_PLAY_COMMAND set to
  // "scripts/play", the advice reads 'scripts/play --headless' and 'xvfb-run scripts/play'.
  const char* given = std::getenv("HC_PLAY_COMMAND");
  const std::string command = given && *given ? given : (argv0 && *argv0 ? argv0 : "housecoat");
  return "housecoat: there is no display here: play without a window with '" + command +
         " --headless' (commands on standard input, answers in JSON), or in a virtual display with "
         "'xvfb-run " +
         command + "'";
}

// User plus system time of the whole process, all threads together, so it can grow faster than the
// wall clock. 2 s user and 1 s system with 300000 and 400000 microseconds give 3.7.
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Counts the calling thread alone. A difference of two readings means something only if both were
// taken on the same thread, as Meter's reset and report are when the main loop calls them.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Frames, time and draw calls counted from a starting point (the run's start or a reset).
struct Meter {
  long long frames = 0;  // frames run
  long long drawn = 0;   // of them, drawn and presented
  // Readings at the starting point; report() subtracts them from the current ones.
  double cpuStart = 0, threadStart = 0;
  long long drawCallsStart = 0;
  long long uploadedStart = 0;
  Clock::time_point start = Clock::now();

  // Copies the renderer's running totals instead of clearing them, so that one meter can start
  // again without disturbing the other.
  void reset(const render::RenderStats& s) {
    frames = 0;
    drawn = 0;
    start = Clock::now();
    cpuStart = cpuSeconds();
    threadStart = threadCpuSeconds();
    drawCallsStart = s.drawCallsTotal;
    uploadedStart = s.uploadedBytesTotal;
  }
  // Rates divide by wall time and give 0 when none has passed; per-frame figures divide by frames
  // run, not frames drawn. 120 frames run, 30 of them drawn with 300 draw calls in all, report 2.5
  // draw calls per frame. Before the first frame n is 1, which avoids a division by zero.
  Json report(const render::RenderStats& s) const {
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double n = static_cast<double>(std::max(frames, 1LL));
    Json j;
    j["frames"] = frames;
    j["seconds"] = wall;
    j["fps"] = wall > 0 ? static_cast<double>(frames) / wall : 0.0;
    j["framesRun"] = frames;
    j["framesDrawn"] = drawn;
    j["drawnFps"] = wall > 0 ? static_cast<double>(drawn) / wall : 0.0;
    j["cpuSecondsPerSecond"] = wall > 0 ? (cpuSeconds() - cpuStart) / wall : 0.0;
    j["cpuMsPerFrame"] = (cpuSeconds() - cpuStart) * 1000.0 / n;
    j["mainThreadMsPerFrame"] = (threadCpuSeconds() - threadStart) * 1000.0 / n;
    j["drawCallsPerFrame"] = static_cast<double>(s.drawCallsTotal - drawCallsStart) / n;
    j["uploadKbPerFrame"] = static_cast<double>(s.uploadedBytesTotal - uploadedStart) / 1024.0 / n;
    // From here on the values are the renderer's current figures as they stand, not differences
    // from the starting point.
    j["drawCalls"] = s.drawCalls;
    j["chunks"] = s.chunks;
    j["sceneItems"] = s.sceneItems;
    j["sceneVertices"] = s.sceneVertices;
    j["uiVertices"] = s.uiVertices;
    return j;
  }
};

// Owns the window, engine and renderer for one run. GLFW's user pointer and the engine's hooks and
// commands hold its address, so it must stay where it was built until they are gone.
class DesktopApp {
 public:
  DesktopApp(const Options& o, const DesktopOptions& d) : options_(o), desktop_(d) {}
  ~DesktopApp();
  int run(const char* argv0);

 private:
  bool openWindow(std::string& error);
  void present();
  void pace();
  void updateSizes();
  bool writeScreenshot(const std::string& file, std::string& error);
  void installAutomation();

  // References, not copies: the caller's options must outlive this object.
  const Options& options_;
  const DesktopOptions& desktop_;
  GLFWwindow* window_ = nullptr;
  bool gles_ = true;
  std::string contextName_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<render::Renderer> renderer_;
  PointerInput pointer_;
  int fbWidth_ = 1, fbHeight_ = 1, winWidth_ = 1, winHeight_ = 1;
  // Dots per inch handed to the engine; 0 when neither the options nor the monitor tell.
  float dpi_ = 0.f;
  // When the current frame's time is up; pace() moves it on by one period per frame.
  Clock::time_point deadline_ = Clock::now();
  // total_ covers the whole run, while meter_ restarts at each "stats reset".
  Meter total_, meter_;
  StillScreen still_;
  bool adWasShowing_ = false;      // the ad overlay was drawn in the last frame
  FrameActivity activity_;         // what the last frame had pending
  bool mustRedraw_ = true;         // the window was uncovered or resized: its picture is gone
  bool screenshotFailed_ = false;  // a --screenshot could not be written: the run ends with 1
  // Framebuffer size of the last drawn picture. Zero matches no real size, since fbWidth_ and
  // fbHeight_ are at least 1, so the first frame is drawn.
  int drawnWidth_ = 0, drawnHeight_ = 0;
  bool displayFound_ = true;  // false when no display could be reached at all
};

// Also runs after an early return from run(): pointers still empty are skipped, and glfwTerminate
// has no effect if glfwInit failed.
DesktopApp::~DesktopApp() {
  // The renderer's buffers and the engine's sounds go while their context still lives.
  renderer_.reset();
  engine_.reset();
  if (window_) glfwDestroyWindow(window_);
  glfwTerminate();
}

// Tries a list of context kinds in order and keeps the first window that opens. On success the
// context is current on this thread and the callbacks are set; on failure `error` holds the
// reason.
bool DesktopApp::openWindow(std::string& error) {
  // GLFW allows this call before glfwInit, and it has to come first for the text of a failed init
  // to be caught.
  glfwSetErrorCallback([](int, const char* text) { glfwError() = text ? text : "unknown error"; });
  if (!glfwInit()) {
    error = glfwError().empty() ? "no display" : glfwError();
    // Tells run() to add the advice on playing without a display, which would not help if only the
    // context were at fault.
    displayFound_ = false;
    return false;
  }
  struct Attempt {
    bool es;
    int samples;
  };
  // OpenGL ES goes before desktop GL, and each multisampled attempt is followed by the same API
  // without samples. With msaa 4 and neither API demanded the list is ES 4, ES 0, Core 4, Core 0;
  // an msaa of 1 or less leaves just ES 0, Core 0.
  std::vector<Attempt> attempts;
  const int samples = desktop_.msaa > 1 ? desktop_.msaa : 0;
  for (bool es : {true, false}) {
    if (es && desktop_.gl == DesktopOptions::Gl::Core) continue;
    if (!es && desktop_.gl == DesktopOptions::Gl::Es) continue;
    attempts.push_back({es, samples});
    if (samples) attempts.push_back({es, 0});
  }
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    const Attempt& a = attempts[i];
    // Hints persist from one glfwCreateWindow to the next, so without this an ES attempt's
    // settings would leak into the desktop one.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, a.samples);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    if (a.es) {
      glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
      glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
      glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    } else {
      glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
      glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
      glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
      glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
      glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    }
    window_ = glfwCreateWindow(desktop_.windowWidth, desktop_.windowHeight, "housecoat", nullptr, nullptr);
    if (!window_) continue;
    gles_ = a.es;
    // Multisampling costs a software rasterizer several times the frame: there it is left off
    // unless asked for.
    if (a.samples > 0 && !desktop_.msaaGiven && i + 1 < attempts.size() && attempts[i + 1].samples == 0) {
      // glGetString needs a current context. It is released again because the window may be
      // destroyed just below, or made current for good after the loop.
      glfwMakeContextCurrent(window_);
      const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
      const std::string r = name ? name : "";
      glfwMakeContextCurrent(nullptr);
      if (r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
          r.find("SwiftShader") != std::string::npos) {
        // The condition above ensures that the next attempt is the same API with 0 samples.
        // window_ must be null again, or a failure of all the remaining attempts would pass for
        // success.
        glfwDestroyWindow(window_);
        window_ = nullptr;
        continue;
      }
    }
    break;
  }
  if (!window_) {
    error = "no OpenGL ES 3.0 or OpenGL 3.3 context" + (glfwError().empty() ? "" : ": " + glfwError());
    return false;
  }
  glfwMakeContextCurrent(window_);
  // An interval of 1 makes the swap wait for the display's refresh. Uncapped runs switch off both
  // this and the sleep in pace().
  glfwSwapInterval(desktop_.uncapped ? 0 : 1);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  contextName_ = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");

  // The callbacks below capture nothing and find this object through the user pointer. They run
  // inside glfwPollEvents or glfwWaitEventsTimeout, on the thread that calls them.
  glfwSetWindowUserPointer(window_, this);
  glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
    static_cast<DesktopApp*>(glfwGetWindowUserPointer(w))->pointer_.cursor(x, y);
  });
  glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || (action != GLFW_PRESS && action != GLFW_RELEASE)) return;
    static_cast<DesktopApp*>(glfwGetWindowUserPointer(w))->pointer_.button(action == GLFW_PRESS);
  });
  glfwSetScrollCallback(window_, [](GLFWwindow* w, double, double dy) {
    static_cast<DesktopApp*>(glfwGetWindowUserPointer(w))->pointer_.scroll(dy);
  });
  glfwSetWindowRefreshCallback(window_, [](GLFWwindow* w) {
    static_cast<DesktopApp*>(glfwGetWindowUserPointer(w))->mustRedraw_ = true;
  });
  glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int scancode, int action, int mods) {
    if (action != GLFW_PRESS) return;
    auto* app = static_cast<DesktopApp*>(glfwGetWindowUserPointer(w));
    // A shortcut wins over a game key, so one press passes on at most one key. Repeats and
    // releases were dropped above.
    if (const auto k = shortcutKey(key, scancode, mods)) return app->pointer_.key(*k);
    if (const auto k = gameKey(key, mods)) app->pointer_.key(*k);
  });
  return true;
}

// Needs window_ and engine_, but copes without a renderer, since run() calls it once before there
// is one. After that present() calls it each frame.
void DesktopApp::updateSizes() {
  glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
  glfwGetWindowSize(window_, &winWidth_, &winHeight_);
  // A minimised window can report a size of 0, and these values are used in ratios and as drawing
  // sizes. winWidth_ and winHeight_ keep what GLFW reported, hence the std::max at each use.
  fbWidth_ = std::max(fbWidth_, 1);
  fbHeight_ = std::max(fbHeight_, 1);
  pointer_.setSizes({static_cast<float>(std::max(winWidth_, 1)), static_cast<float>(std::max(winHeight_, 1))},
                    {static_cast<float>(fbWidth_), static_cast<float>(fbHeight_)});
  // A framebuffer of more pixels than the window has points (a dense monitor) needs no smoothing.
  if (renderer_) renderer_->setScreenDensity(static_cast<double>(fbWidth_) / std::max(winWidth_, 1));
  float dpi = options_.dpi;
  // Written as a negation so that NaN is treated like 0: not given. A mode 1920 pixels wide on a
  // monitor of 508 mm (20 inches) gives 96; with a framebuffer twice as wide as the window it
  // becomes 192.
  if (!(dpi > 0.f)) {
    // The monitor's pixels over its physical width, then scaled to the framebuffer's pixels.
    if (GLFWmonitor* m = glfwGetPrimaryMonitor()) {
      int wmm = 0, hmm = 0;
      glfwGetMonitorPhysicalSize(m, &wmm, &hmm);
      const GLFWvidmode* mode = glfwGetVideoMode(m);
      if (mode && wmm > 0)
        dpi = static_cast<float>(mode->width) / (static_cast<float>(wmm) / 25.4f) *
              (static_cast<float>(fbWidth_) / static_cast<float>(std::max(winWidth_, 1)));
    }
  }
  dpi_ = dpi > 0.f ? dpi : 0.f;
  engine_->input().setScreen(fbWidth_, fbHeight_, dpi_);
}

// Both callers draw just before this and do not swap in between, because a swap leaves the back
// buffer's contents undefined. A failure is logged here and also handed back in `error`.
bool DesktopApp::writeScreenshot(const std::string& file, std::string& error) {
  const render::Image img = renderer_->readPixels(fbWidth_, fbHeight_);
  if (!render::writePng(file, img, error)) {
    engine::Log::error("cannot write the screenshot " + file + ": " + error);
    return false;
  }
  engine::Log::info("screenshot " + file + " (" + std::to_string(fbWidth_) + "x" + std::to_string(fbHeight_) +
                    ", frame " + std::to_string(engine_->time().frameCount) + ")");
  return true;
}

void DesktopApp::pace() {
  if (desktop_.uncapped) return;
  // A target of 0 or less means no wish, and 60 is used.
  const int rate = engine_->time().targetFrameRate > 0 ? engine_->time().targetFrameRate : 60;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  const auto now = Clock::now();
  // Adding to the old deadline, not to the present time, lets a frame that ran slightly late be
  // made up by a shorter sleep. At 60 per second with the deadline at 100 ms and the time at 110,
  // it becomes 116.7 and the sleep lasts 6.7 ms. At 150 ms it would lie more than a period back,
  // so it is set to 150 and there is no sleep.
  deadline_ += period;
  // Fallen far behind (a load, a stall): start counting again from now rather than rush.
  if (deadline_ < now - period) deadline_ = now;
  if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

// Runs at the end of every frame, whoever stepped it (the loop or a script command).
void DesktopApp::present() {
  // The stand-in network's video covers the window as the page's overlay covers the canvas;
  // while it shows its countdown moves, and its going away uncovers the game: both are drawn.
  bool adShowing = false;
  if (auto* network = ads::AdsServices::of(*engine_).localNetwork()) {
    std::vector<engine::UiDrawItem> items =
        ads::adOverlayItems(network->overlay(), static_cast<float>(fbWidth_), static_cast<float>(fbHeight_));
    // Has to be read before the items are moved into the renderer.
    adShowing = !items.empty();
    renderer_->setOverlay(std::move(items));
  }
  // True while the overlay shows and for one frame after: showing no, yes, yes, no, no gives no,
  // yes, yes, yes, no. That extra frame paints the game back over it.
  const bool adChanged = adShowing || adShowing != adWasShowing_;
  adWasShowing_ = adShowing;
  ++total_.frames;
  ++meter_.frames;
  const long long frame = engine_->time().frameCount;
  // A frame named for a screenshot must be drawn even on a still screen, or there would be nothing
  // fresh to read.
  const bool shot = std::any_of(desktop_.screenshots.begin(), desktop_.screenshots.end(),
                                [frame](const Screenshot& s) { return s.frame == frame; });
  const bool forced =
      shot || adChanged || mustRedraw_ || fbWidth_ != drawnWidth_ || fbHeight_ != drawnHeight_;
  // A still screen keeps the picture it has: no drawing, no swap, until something changes.
  activity_ = still_.observe(*engine_, forced, static_cast<int>(renderer_->stats().particles));
  if (mustDraw(activity_)) {
    renderer_->draw(*engine_, fbWidth_, fbHeight_);
    still_.drawn(*engine_);
    mustRedraw_ = false;
    drawnWidth_ = fbWidth_;
    drawnHeight_ = fbHeight_;
    ++total_.drawn;
    ++meter_.drawn;
    // Several entries may name the same frame, and each gets its file. This stands before the
    // swap, while the picture can still be read; a failure does not stop the run but changes its
    // exit code.
    for (const Screenshot& s : desktop_.screenshots)
      if (s.frame == frame) {
        std::string error;
        if (!writeScreenshot(s.file, error)) screenshotFailed_ = true;
      }
    glfwSwapBuffers(window_);
  }
  // Frames that were not drawn are paced too. They have no swap to wait on, so the loop would
  // otherwise spin at full speed.
  pace();
  // The order counts: polling runs the callbacks, updateSizes then gives pointer_ the current
  // sizes, and only after that does fill() pass the input on for the coming frame.
  glfwPollEvents();
  updateSizes();
  pointer_.fill(engine_->pendingInput());
  // The cast gives null if another kind of opener has been installed, and the call is skipped.
  if (auto* opener = dynamic_cast<DesktopUrlOpener*>(&KitServices::of(*engine_).urlOpener())) opener->reap();
  // Comes after the drawing, so a screenshot asked for on the last frame is already written. A
  // quitAfter of 0 or less sets no limit.
  if (desktop_.quitAfter > 0 && frame >= desktop_.quitAfter) engine_->quit();
  if (glfwWindowShouldClose(window_)) engine_->quit();
}

// The lambdas keep `this` and use the renderer and window, so commands may run only while those
// exist. Wrong arguments are reported by throwing.
void DesktopApp::installAutomation() {
  auto& a = engine_->automation();
  a.addCommand(
      "screenshot",
      [this](const std::vector<std::string>& args) {
        if (args.size() != 1) throw std::invalid_argument("usage: screenshot FILE");
        // The lists still hold the last frame: draw it again and read it before anything moves.
        renderer_->draw(*engine_, fbWidth_, fbHeight_);
        std::string error;
        // Failure goes to whoever sent the command as an exception. It leaves screenshotFailed_
        // alone, so the run's exit code does not change.
        if (!writeScreenshot(args[0], error))
          throw std::runtime_error("cannot write " + args[0] + ": " + error);
        return Json{{"ok", true},
                    {"screenshot", args[0]},
                    {"size", {fbWidth_, fbHeight_}},
                    {"frame", engine_->time().frameCount}};
      },
      "screenshot FILE");
  a.addCommand(
      "stats",
      [this](const std::vector<std::string>& args) {
        if (args.size() == 1 && args[0] == "reset") {
          // Restarts meter_ only; the figures printed at the end of a --stats run come from total_
          // and still cover everything.
          meter_.reset(renderer_->stats());
          return Json{{"ok", true}};
        }
        if (!args.empty()) throw std::invalid_argument("usage: stats [reset]");
        return meter_.report(renderer_->stats());
      },
      "stats [reset]");
  render::addEdgeSmoothingCommand(a, *renderer_, mustRedraw_);
  addTextsCommand(a, *engine_, *renderer_);
  // Evaluated anew for each request. The frame counts here do not go back to 0 on "stats reset":
  // framesDrawn is the renderer's own, framesRun and framesPresented are from total_.
  a.addStateSection("window", [this] {
    int x = 0, y = 0;
    glfwGetWindowPos(window_, &x, &y);
    const render::RenderStats& s = renderer_->stats();
    return Json{{"size", {winWidth_, winHeight_}},
                {"position", {x, y}},
                {"framebuffer", {fbWidth_, fbHeight_}},
                {"dpi", dpi_},
                {"context", contextName_},
                {"gles", gles_},
                {"focused", glfwGetWindowAttrib(window_, GLFW_FOCUSED) == GLFW_TRUE},
                {"buttonDown", pointer_.buttonDown()},
                {"samples", renderer_->screenSamples()},
                {"edgeSmoothing", renderer_->edgeSmoothing()},
                {"drawCalls", s.drawCalls},
                {"chunks", s.chunks},
                {"sceneItems", s.sceneItems},
                {"sceneVertices", s.sceneVertices},
                {"uiVertices", s.uiVertices},
                {"particles", s.particles},
                {"framesDrawn", s.frames},
                {"framesRun", total_.frames},
                {"framesPresented", total_.drawn},
                {"pending", pendingNames(activity_)}};
  });
}

// Returns the exit code: 2 if the script cannot be opened, 1 if the window, renderer, first scene
// or a --screenshot fails, otherwise 0. The script is opened first, so a wrong name fails before a
// window appears.
int DesktopApp::run(const char* argv0) {
  std::string error;
  ScriptSource script;
  const bool scripted = !desktop_.script.empty();
  if (scripted && !script.open(desktop_.script, error)) {
    std::cerr << "housecoat: " << error << "\n";
    return 2;
  }
  if (!openWindow(error)) {
    std::cerr << "housecoat: cannot open a window: " << error << "\n";
    if (!displayFound_) std::cerr << noDisplayAdvice(argv0) << "\n";
    return 1;
  }

  engine::EngineOptions eo;
  eo.dataDir = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
  eo.contentDir = options_.contentDir.empty() ? findContentDir(argv0) : options_.contentDir;
  // Without a given seed the clock's tick count is used, so runs differ; pass a seed to repeat
  // one.
  eo.seed = options_.seedGiven ? options_.seed
                               : static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
  eo.platform = options_.platform;
  // The engine wants a screen size when it is built, and updateSizes cannot supply it yet because
  // it writes into the engine.
  glfwGetFramebufferSize(window_, &eo.screenWidth, &eo.screenHeight);
  eo.dpi = options_.dpi;
  engine_ = std::make_unique<engine::Engine>(eo);
  // Replaces the dpi from the options with a measured one if none was given. The screen density
  // reaches the renderer later, on the first call from present().
  updateSizes();

  renderer_ = std::make_unique<render::Renderer>(eo.contentDir, gles_);
  if (!renderer_->init(error)) {
    std::cerr << "housecoat: cannot open a window: the graphics context cannot draw: " << error << "\n";
    return 1;
  }
  engine::Log::info("window " + std::to_string(winWidth_) + "x" + std::to_string(winHeight_) + ", " +
                    contextName_);

  game::install(*engine_);
  // RATE US and other addresses open in the desktop's browser.
  auto& kit = KitServices::of(*engine_);
  kit.setUrlOpener(
      std::make_unique<DesktopUrlOpener>(&kit.calls(), DesktopUrlOpener::programFromEnvironment()));
  kit.setClipboard(std::make_unique<DesktopClipboard>(window_));
  std::string why;
  auto device = OpenAlDevice::open(why);
  // Without a device the engine says once that it runs silent.
  if (device) engine::Log::info("sound: " + device->name());
  // The device may be null here. It is moved away, which is why its name is logged first.
  engine_->service<engine::Audio>().setDevice(std::move(device));
  installAutomation();
  engine_->addFrameHook(engine::FramePhase::EndOfFrame, [this](float) { present(); });

  if (!engine_->world().loadSceneNow(options_.scene)) {
    std::cerr << "housecoat: cannot load the first scene '" << options_.scene << "' from "
              << eo.contentDir.string() << "\n";
    return 1;
  }

  Driver driver(*engine_, options_.dt);
  // The meters, the deadline and `last` start after the scene has loaded, so loading time enters
  // neither the statistics nor the first clock step.
  total_.reset(renderer_->stats());
  meter_.reset(renderer_->stats());
  deadline_ = Clock::now();
  auto last = Clock::now();
  while (!engine_->quitRequested() && !driver.finished()) {
    if (scripted) {
      // Waiting commands run back to back, one per turn of the loop; an ordinary frame runs only
      // when no line is ready.
      if (auto line = script.next()) {
        const long long before = engine_->time().frameCount;
        // Flushed after each answer, so a program driving the game through a pipe is not left
        // waiting on a buffer.
        std::cout << Driver::dump(driver.execute(*line)) << '\n' << std::flush;
        // Frames the command ran itself had their own steps: the clock's next step starts
        // after them. A command that ran none leaves the step alone, so a script that asks
        // for the state often does not slow the game's clock.
        if (engine_->time().frameCount != before) last = Clock::now();
        continue;
      }
      // Standard input closing ends the run, as it does without a window.
      if (script.fromStdin() && script.ended()) break;
      // In step mode the game advances only through commands. Once a script file has ended this no
      // longer holds, and frames run by themselves.
      if (desktop_.step && !script.ended()) {
        // Nothing to do until the next command: keep the window answering meanwhile.
        glfwWaitEventsTimeout(0.01);
        // present() does not run while waiting here, so the close button has to be checked
        // separately.
        if (glfwWindowShouldClose(window_)) break;
        continue;
      }
    }
    const auto now = Clock::now();
    const float clockStep = std::chrono::duration<float>(now - last).count();
    last = now;
    // A fixed step hands over the same dt however long the frame took; otherwise the game follows
    // the wall clock.
    engine_->frame(desktop_.fixedStep ? options_.dt : clockStep);
  }
  // Saves first: the window's teardown is where a GL driver may still fail.
  engine_->saves().commit();
  // Goes to standard error, which keeps standard output to the answers of script commands.
  if (desktop_.stats)
    std::cerr << "housecoat: stats " << Driver::dump(total_.report(renderer_->stats())) << "\n";
  if (screenshotFailed_) {
    std::cerr << "housecoat: a screenshot could not be written (the log says why)\n";
    return 1;
  }
  return 0;
}
}  // namespace

int runDesktop(const Options& options, const DesktopOptions& desktop, const char* argv0) {
  DesktopApp app(options, desktop);
  return app.run(argv0);
}

}  // namespace platform
