/*
 * Presses the overlay's close button on the first update that finds an advert showing, but only
 * when the viewer setting is BotDeclines.
 */
#include "packages/ads/AdBotViewer.h"

#include "packages/ads/AdNetwork.h"
#include "packages/ads/AdOverlay.h"

namespace haulage {

void AdBotViewer::Update() {
    if (!overlay || !overlay->showing()) return;
    if (AdNetwork::Settings().viewer != AdViewer::BotDeclines) return;
    Log::Info("advert bot: closing the advert");
    overlay->CloseAdBtn();
}

}  // namespace haulage
