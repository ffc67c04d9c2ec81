// The game-score upload: handed to the hub's back-end client, which sends it (only while the
// learner plays his own stage), retries a gateway time-out and queues a failed upload. Not
// waited for.
#pragma once
#include "_PROJECT/ApiRequest.h"

namespace Quendle::MegaMatch {

void SendScore(ApiRequest request);

}  // namespace Quendle::MegaMatch
