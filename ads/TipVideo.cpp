/*
 * Shows the tip video and passes on a finished result, one request at a time.
 */
#include "ads/TipVideo.h"

#include "ads/AdsServices.h"
#include "engine/core/Log.h"

namespace ads {

bool TipVideo::request(std::function<void()> onFinished) {
  auto& network = AdsServices::current().network();
  if (showing_ || !network.isReady(AdNetwork::kTipPlacement)) return false;
  // Set before show, so even a network that answers inside the call finds the request registered
  // and can clear the flag.
  showing_ = true;
  const int mine = ++generation_;
  ShowOptions options;
  options.resultCallback = [this, mine, onFinished = std::move(onFinished)](ShowResult result) {
    if (mine != generation_) return;
    showing_ = false;
    if (result == ShowResult::Finished) {
      if (onFinished) onFinished();
    } else {
      engine::Log::info(std::string("The tip video ended ") + showResultName(result) + "; no tip.");
    }
  };
  network.show(AdNetwork::kTipPlacement, std::move(options));
  return true;
}

}  // namespace ads
