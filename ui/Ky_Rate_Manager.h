#pragma once
// The game's own rate popup: it opens when a gameplay scene starts on levels 7, 20 and 60,
// and its rate control sends the player to the app's store page.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Ky_Rate_Manager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  static constexpr int kRateLevels[] = {7, 20, 60};

  Ky_Rate_Manager();

  std::string RateURL;  // from the build settings unless the scene sets one
  engine::ObjRef RatePopup;

  void start() override;
  // Opens RateURL through the platform's URL opener. False when it is not a store or web
  // address, or the platform could not open it.
  bool Ky_Rate();
  // Hides the popup (its close control, and after the rate control).
  void Ky_Close();

  // Only web and store addresses are handed to the opener.
  static bool isOpenableUrl(const std::string& url);
};
