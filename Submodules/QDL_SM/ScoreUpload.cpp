/*
 * Passes a finished request on to the shared network object by move.
 */
#include "Submodules/QDL_SM/ScoreUpload.h"

#include "_PROJECT/Network.h"

namespace Quendle::SoundManipulation {

void SendScore(ApiRequest request) { Container::Network::Instance().Send(std::move(request)); }

}  // namespace Quendle::SoundManipulation
