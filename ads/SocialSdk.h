#pragma once
// The social network's SDK, behind the three calls the game makes, and a local SDK that
// behaves like it: initialisation completes on the next frame (or fails, when told to), and
// every app activation is recorded.
#include <functional>
#include <vector>

namespace engine {
class Engine;
}
class ServiceCalls;

namespace ads {

class SocialSdk {
 public:
  using InitDelegate = std::function<void()>;
  using HideDelegate = std::function<void(bool isGameShown)>;
  virtual ~SocialSdk() = default;
  virtual bool isInitialized() const = 0;
  virtual void initialize(InitDelegate onInitComplete, HideDelegate onHideUnity) = 0;
  virtual void activateApp() = 0;
};

class LocalSocialSdk : public SocialSdk {
 public:
  LocalSocialSdk(engine::Engine& engine, ServiceCalls* recorder);
  ~LocalSocialSdk() override;
  LocalSocialSdk(const LocalSocialSdk&) = delete;
  LocalSocialSdk& operator=(const LocalSocialSdk&) = delete;

  bool isInitialized() const override { return initialized_; }
  void initialize(InitDelegate onInitComplete, HideDelegate onHideUnity) override;
  void activateApp() override;

  // Whether the next initialisations succeed.
  bool initSucceeds = true;
  int initializeCalls() const { return initializeCalls_; }
  int activations() const { return activations_; }

 private:
  void tick();
  engine::Engine& engine_;
  int hook_ = 0;
  ServiceCalls* recorder_;
  bool initialized_ = false;
  int initializeCalls_ = 0;
  int activations_ = 0;
  std::vector<InitDelegate> pending_;
};

}  // namespace ads
