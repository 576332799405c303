/*
 * Stands in for the social SDK by counting and recording calls. Initialisation requests wait in a
 * list until the tick after the routines, which settles them together and then calls back.
 */
#include "ads/SocialSdk.h"

#include <utility>

#include "engine/runtime/Engine.h"
#include "kit/Services.h"

namespace ads {

LocalSocialSdk::LocalSocialSdk(engine::Engine& engine, ServiceCalls* recorder)
    : engine_(engine), recorder_(recorder) {
  hook_ = engine.addFrameHook(engine::FramePhase::AfterRoutines, [this](float) { tick(); });
}

LocalSocialSdk::~LocalSocialSdk() { engine_.removeFrameHook(hook_); }

void LocalSocialSdk::initialize(InitDelegate onInitComplete, HideDelegate) {
  ++initializeCalls_;
  if (recorder_) recorder_->record("social", "initialize");
  pending_.push_back(std::move(onInitComplete));
}

void LocalSocialSdk::activateApp() {
  ++activations_;
  if (recorder_) recorder_->record("social", "activateApp");
}

void LocalSocialSdk::tick() {
  if (pending_.empty()) return;
  // Taken out first, so a callback may initialise again; that request waits for the next tick.
  auto done = std::move(pending_);
  pending_.clear();
  if (initSucceeds) initialized_ = true;
  if (recorder_) recorder_->record("social", "initComplete", nlohmann::ordered_json::array({initialized_}));
  for (auto& cb : done)
    if (cb) cb();
}

}  // namespace ads
