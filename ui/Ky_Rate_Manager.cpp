/*
 * Opens the rate popup on certain levels and passes the store address on when the player agrees to
 * rate. start only decides whether the popup shows; Ky_Rate checks RateURL at the moment of the
 * press, so a value set by the scene is checked as well. Ky_Rate leaves the popup open, and hiding
 * it is left to Ky_Close.
 */
#include "ui/Ky_Rate_Manager.h"

#include <algorithm>

#include "base/Var.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "kit/BuildSettings.h"
#include "kit/Services.h"

Ky_Rate_Manager::Ky_Rate_Manager() : RateURL(BuildSettings::current().rateUrl) {}

void Ky_Rate_Manager::start() {
  const int level = Var::getLevel();
  // No once-only guard: each of these levels opens it whenever it starts.
  if (RatePopup && std::find(std::begin(kRateLevels), std::end(kRateLevels), level) != std::end(kRateLevels))
    RatePopup->setActive(true);
}

bool Ky_Rate_Manager::isOpenableUrl(const std::string& url) {
  static const char* const schemes[] = {"https://", "http://", "market://", "itms-apps://"};
  const bool known = std::any_of(std::begin(schemes), std::end(schemes), [&url](const char* s) {
    return url.rfind(s, 0) == 0 && url.size() > std::string(s).size();
  });
  // The cast to unsigned char below matters where char is signed: bytes from 0x80 up would
  // otherwise be negative and be taken for control characters.
  if (!known || url.size() > 2048) return false;
  // No blanks or control characters: an address is one word.
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

bool Ky_Rate_Manager::Ky_Rate() {
  if (!isOpenableUrl(RateURL)) {
    engine::Log::warning(
        "Ky_Rate_Manager: the store address is not a web or store address; nothing was opened");
    return false;
  }
  return KitServices::current().urlOpener().openURL(RateURL);
}

void Ky_Rate_Manager::Ky_Close() {
  if (RatePopup) RatePopup->setActive(false);
}

// Ky_Rate returns a bool, so its binding is a lambda that drops the result and ignores the
// argument.
void Ky_Rate_Manager::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_Rate_Manager>("Ky_Rate_Manager")
      .field("RateURL", &Ky_Rate_Manager::RateURL)
      .field("RatePopup", &Ky_Rate_Manager::RatePopup)
      .method("Ky_Rate",
              [](engine::Component& c, const nlohmann::json&) { static_cast<Ky_Rate_Manager&>(c).Ky_Rate(); })
      .method("Ky_Close", &Ky_Rate_Manager::Ky_Close);
}
