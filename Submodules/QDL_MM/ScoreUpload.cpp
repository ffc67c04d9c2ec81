/*
 * Moves the request into the hub's network client and returns no result.
 */
#include "Submodules/QDL_MM/ScoreUpload.h"

#include "_PROJECT/Network.h"

namespace Quendle::MegaMatch {

void SendScore(ApiRequest request) { Container::Network::Instance().Send(std::move(request)); }

}  // namespace Quendle::MegaMatch
