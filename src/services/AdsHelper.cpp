/*
 * Passes a call without arguments on to AdsManager as a non-instant request, which the new
 * player's grace can also hold back.
 */
#include "services/AdsHelper.h"

#include "services/AdsManager.h"

namespace stratum {

void AdsHelper::ShowInterstitial() {
    AdsManager::ShowInterstitial(false);
}

}  // namespace stratum
