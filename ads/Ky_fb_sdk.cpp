/*
 * Activates the app at once if the social SDK is already up, otherwise after initialisation.
 */
#include "ads/Ky_fb_sdk.h"

#include "ads/AdsServices.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

void Ky_fb_sdk::awake() {
  auto& sdk = ads::AdsServices::current().social();
  if (sdk.isInitialized()) {
    sdk.activateApp();
    return;
  }
  sdk.initialize(&Ky_fb_sdk::InitCallback, &Ky_fb_sdk::OnHideUnity);
}

// Static, and it looks the SDK up again, so it does not depend on the component still existing
// when initialisation completes.
void Ky_fb_sdk::InitCallback() {
  auto& sdk = ads::AdsServices::current().social();
  if (sdk.isInitialized())
    sdk.activateApp();
  else
    engine::Log::info("Failed to Initialize the Facebook SDK");
}

// The game neither pauses nor resumes when the SDK's screens cover it.
void Ky_fb_sdk::OnHideUnity(bool) {}

void Ky_fb_sdk::registerType(engine::ComponentRegistry& r) { r.add<Ky_fb_sdk>("Ky_fb_sdk"); }
