#pragma once
// The ad network and the social SDK of one engine, local stand-ins unless a platform installs
// real ones (engine.service<AdsServices>()).
#include <memory>

#include "ads/AdNetwork.h"
#include "ads/SocialSdk.h"

namespace engine {
class Engine;
}

namespace ads {

class AdsServices {
 public:
  explicit AdsServices(engine::Engine& engine);
  ~AdsServices();
  AdsServices(const AdsServices&) = delete;
  AdsServices& operator=(const AdsServices&) = delete;

  static AdsServices& of(engine::Engine& engine);
  static AdsServices& current();

  AdNetwork& network() { return *network_; }
  void setNetwork(std::unique_ptr<AdNetwork> network) { network_ = std::move(network); }
  SocialSdk& social() { return *social_; }
  void setSocial(std::unique_ptr<SocialSdk> social) { social_ = std::move(social); }

  // The stand-ins, while they are the ones installed; null otherwise.
  LocalAdNetwork* localNetwork() { return dynamic_cast<LocalAdNetwork*>(network_.get()); }
  LocalSocialSdk* localSocial() { return dynamic_cast<LocalSocialSdk*>(social_.get()); }

 private:
  std::unique_ptr<AdNetwork> network_;
  std::unique_ptr<SocialSdk> social_;
};

}  // namespace ads
