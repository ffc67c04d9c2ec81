// Records the uploads the score keeper hands over instead of sending them.
#include "Submodules/QDL_SM/ScoreUpload.h"
#include "Submodules/QDL_SM/tests/SmFixture.h"

std::vector<ApiRequest>& SmTest::SentScores() {
    static std::vector<ApiRequest> sent;
    return sent;
}

void Quendle::SoundManipulation::SendScore(ApiRequest request) { SmTest::SentScores().push_back(std::move(request)); }
