#pragma once
// The video ad network, behind the few calls the game makes, and a local network that
// behaves like one: placements become ready a while after initialisation, a video plays as a
// full-screen overlay for its length and ends watched, closed early or failed.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdInputGuard.h"

namespace engine {
class Engine;
}
class ServiceCalls;

namespace ads {

enum class ShowResult { Failed, Skipped, Finished };
const char* showResultName(ShowResult result);
std::optional<ShowResult> parseShowResult(const std::string& text);  // exact names

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class AdNetwork {
 public:
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  static constexpr const char* kInterstitialPlacement = "video";
  // The move tip's rewarded video, served by its own wrapper (ads/TipVideo.h).
  static constexpr const char* kTipPlacement = "tipVideo";

  virtual ~AdNetwork() = default;
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool isInitialized() const = 0;
  virtual bool isReady(const std::string& placementId) const = 0;
  // Without options the result is not reported.
  virtual void show(const std::string& placementId) = 0;
  virtual void show(const std::string& placementId, ShowOptions options) = 0;
};

class LocalAdNetwork : public AdNetwork {
 public:
  // readySeconds: from initialisation to a ready placement; videoSeconds: a video's length.
  LocalAdNetwork(engine::Engine& engine, float readySeconds, float videoSeconds, ServiceCalls* recorder);
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  void initialize(const std::string& gameId, bool testMode) override;
  bool isInitialized() const override { return initialized_; }
  bool isReady(const std::string& placementId) const override;
  void show(const std::string& placementId) override;
  void show(const std::string& placementId, ShowOptions options) override;

  // Readiness held by the driver or a test, whatever the clock says; clearAll lets it follow
  // the clock again.
  void forceReady(const std::string& placementId, bool ready) { forced_[placementId] = ready; }
  void clearForcedReadiness() { forced_.clear(); }
  // The result of the video showing now, at once; with none showing, of the next video, which
  // then ends as soon as it starts.
  void setResult(ShowResult result);
  // The overlay's close control: before the end the video counts as skipped.
  void close();

  const AdOverlay& overlay() const { return overlay_; }
  // Whether the overlay holds the input now (while it shows, and until a press made under it
  // is let go).
  bool takesInput() const { return overlay_.showing || guard_.capturing(); }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  std::optional<ShowResult> queuedResult() const { return queued_; }
  float readySeconds() const { return readySeconds_; }

 private:
  void tick(float dt);
  void takeInput();
  void finish(ShowResult result);
  double now() const;

  engine::Engine& engine_;
  int hook_ = 0;
  int inputHook_ = 0;
  AdInputGuard guard_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the event system's cover
  float readySeconds_;
  float videoSeconds_;
  ServiceCalls* recorder_;
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::map<std::string, double> readyAt_;  // game time a placement is (again) ready
  double initializedAt_ = 0.0;
  std::map<std::string, bool> forced_;
  AdOverlay overlay_;
  std::function<void(ShowResult)> callback_;
  std::optional<ShowResult> queued_;
  bool endNow_ = false;
  std::vector<std::function<void(ShowResult)>> failures_;  // answered with the next tick
};

}  // namespace ads
