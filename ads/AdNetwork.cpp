/*
 * Plays pretend video ads on the engine's clock. A show call fills the overlay, the tick after the
 * routines counts it down, and finish reports the result and starts the next load. Input is
 * filtered in an earlier hook of the frame, where a release on the close control ends the video.
 * Refused shows are answered from the next tick.
 */
#include "ads/AdNetwork.h"

#include <utility>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "kit/Services.h"

namespace ads {

const char* showResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "Failed";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Finished:
      return "Finished";
  }
  return "Unknown";
}

std::optional<ShowResult> parseShowResult(const std::string& text) {
  // Comparing with showResultName keeps parsing and printing in step.
  for (ShowResult r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished})
    if (text == showResultName(r)) return r;
  return std::nullopt;
}

namespace {
bool knownPlacement(const std::string& p) {
  return p == AdNetwork::kRewardedPlacement || p == AdNetwork::kInterstitialPlacement ||
         p == AdNetwork::kTipPlacement;
}
}  // namespace

// Negative times become 0: placements are then ready once initialised, and a video ends at its
// first tick.
LocalAdNetwork::LocalAdNetwork(engine::Engine& engine, float readySeconds, float videoSeconds,
                               ServiceCalls* recorder)
    : engine_(engine),
      readySeconds_(readySeconds >= 0.f ? readySeconds : 0.f),
      videoSeconds_(videoSeconds > 0.f ? videoSeconds : 0.f),
      recorder_(recorder) {
  hook_ = engine.addFrameHook(engine::FramePhase::AfterRoutines, [this](float dt) { tick(dt); });
  inputHook_ = engine.addFrameHook(engine::FramePhase::BeforeInput, [this](float) { takeInput(); });
  // While the video takes the input, no control of the game's UI is within a player's reach.
  std::weak_ptr<bool> alive = alive_;
  // The event system keeps this function after the network is destroyed. The expired check comes
  // first, so no member is touched then.
  engine.service<engine::EventSystem>().setScreenCover(
      [this, alive]() -> std::string { return !alive.expired() && takesInput() ? "the video ad" : ""; });
}

LocalAdNetwork::~LocalAdNetwork() {
  engine_.removeFrameHook(hook_);
  engine_.removeFrameHook(inputHook_);
}

void LocalAdNetwork::takeInput() {
  const engine::Input& seen = engine_.input();
  const AdOverlayLayout layout =
      layoutAdOverlay(static_cast<float>(seen.screenWidth()), static_cast<float>(seen.screenHeight()));
  if (guard_.filter(engine_.pendingInput(), seen, overlay_.showing, layout)) close();
}

double LocalAdNetwork::now() const { return engine_.time().time; }

void LocalAdNetwork::initialize(const std::string& gameId, bool testMode) {
  // Recorded before the early return below, so repeated calls show up in the record too.
  if (recorder_) recorder_->record("ads", "initialize", nlohmann::ordered_json::array({gameId, testMode}));
  gameId_ = gameId;
  testMode_ = testMode;
  // Like the real network, a second initialisation keeps what is already loaded.
  if (initialized_) return;
  initialized_ = true;
  initializedAt_ = now();
}

bool LocalAdNetwork::isReady(const std::string& placementId) const {
  if (!knownPlacement(placementId) || overlay_.showing) return false;
  // A forced answer wins over the clock and over a missing initialisation, but not over a video on
  // screen.
  if (auto f = forced_.find(placementId); f != forced_.end()) return f->second;
  if (!initialized_) return false;
  const auto at = readyAt_.find(placementId);
  // With readySeconds 2 and initialisation at 10 s, a placement is ready at 12 s; after a video
  // that ends at 30 s, at 32 s. The small margin below absorbs rounding in the sum.
  const double readyAt = at != readyAt_.end() ? at->second : initializedAt_ + readySeconds_;
  return now() + 1e-9 >= readyAt;
}

void LocalAdNetwork::show(const std::string& placementId) { show(placementId, ShowOptions{}); }

void LocalAdNetwork::show(const std::string& placementId, ShowOptions options) {
  if (recorder_)
    recorder_->record(
        "ads", "show",
        nlohmann::ordered_json::array({placementId, static_cast<bool>(options.resultCallback)}));
  if (!isReady(placementId)) {
    // Not loaded, unknown, or another video on screen: the network answers with a failure.
    if (options.resultCallback) failures_.push_back(std::move(options.resultCallback));
    return;
  }
  overlay_ = AdOverlay{true, placementId, videoSeconds_, videoSeconds_};
  callback_ = std::move(options.resultCallback);
  // A result set beforehand ends the video in the next tick, not inside this call.
  endNow_ = queued_.has_value();
}

void LocalAdNetwork::setResult(ShowResult result) {
  if (overlay_.showing) {
    finish(result);
    return;
  }
  queued_ = result;
}

void LocalAdNetwork::close() {
  if (overlay_.showing) finish(overlay_.timeLeft > 0.f ? ShowResult::Skipped : ShowResult::Finished);
}

// Each ending of a video comes through here: its time running out, the close control, or a set
// result.
void LocalAdNetwork::finish(ShowResult result) {
  if (recorder_)
    recorder_->record("ads", "result",
                      nlohmann::ordered_json::array({overlay_.placement, showResultName(result)}));
  // Another video of that placement loads in the meantime.
  readyAt_[overlay_.placement] = now() + readySeconds_;
  overlay_ = AdOverlay{};
  endNow_ = false;
  // State is cleared and the callback moved out before it is called, because it may show another
  // video at once; clearing afterwards would wipe that one.
  auto callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback(result);
}

void LocalAdNetwork::tick(float dt) {
  if (!failures_.empty()) {
    // Moved out first: a callback that asks again and is refused adds to failures_, which must not
    // grow while it is being walked. That new refusal waits for the next tick.
    auto failed = std::move(failures_);
    failures_.clear();
    for (auto& cb : failed) cb(ShowResult::Failed);
  }
  if (!overlay_.showing) return;
  if (endNow_) {
    const ShowResult result = queued_.value_or(ShowResult::Finished);
    queued_.reset();
    finish(result);
    return;
  }
  overlay_.timeLeft -= dt;
  if (overlay_.timeLeft <= 0.f) {
    overlay_.timeLeft = 0.f;
    finish(ShowResult::Finished);
  }
}

}  // namespace ads
