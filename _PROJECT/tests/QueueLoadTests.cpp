// Load: a thousand uploads fail while the back-end is down, then one sign-in replays them all.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>

#include "_PROJECT/Network.h"
#include "_PROJECT/tests/HubFixture.h"
#include "backend/TestBackend.h"
#include "engine/net/CurlTransport.h"
#include "engine/core/Text.h"
#include "engine/net/Http.h"

using namespace Quendle::Container;
namespace Accounts = Quendle::Backend::TestAccounts;

namespace {

// A listener that turns a successful answer into the signed-in user. It raises `done` on success
// and on failure alike, so a wait on it also ends when the sign-in is refused.
class Signer : public Engine::Behaviour, public NetworkListener {
public:
    bool done = false;
    void DataRecieved(RequestTypes, const std::string& message, const ResponseData& data, bool success) override {
        // std::get throws if the answer holds another type, so this listener suits sign-in
        // requests, whose success carries a UserData.
        if (success) User::Instance().newUser(std::get<JsonObjects::UserData>(data), message);
        done = true;
    }
};

class QueueLoad : public HubTest::Hub {};

TEST_F(QueueLoad, AThousandQueuedUploadsAreReplayedOnceEachAndNoneIsLost) {
    constexpr int kUploads = 1000;
    Quendle::Backend::TestBackend backend;
    Engine::Http::SetDefault(std::make_shared<Engine::Http::CurlTransport>());
    Network::Settings().overrideBaseUrl = backend.BaseUrl();
    auto& signer = Engine::GameObject::Create("Signer").AddComponent<Signer>();
    auto signIn = [&] {
        // The same signer serves both sign-ins. If the flag stayed true from the first, the second
        // wait would end at once, before the answer came.
        signer.done = false;
        signer.StartRoutine(Network::Instance().MakeRequest(
            ApiRequest(Accounts::Ann.login, LoginDto(Accounts::Ann.login, Accounts::Ann.password), RequestTypes::LOGIN, &signer)));
        ASSERT_TRUE(Player().RunUntil([&] { return signer.done; }, 20));
    };
    signIn();
    TheUser().CurrentLevel = 1;

    // The back-end goes down after the first sign-in, which needs it, and before the first upload,
    // so that the uploads fail and are queued.
    backend.Stop();
    auto& net = Network::Instance();
    for (int i = 0; i < kUploads; ++i) {
        // Distinct attempts, so none replaces another in the queue.
        std::string attempt = Engine::Format("12/26/2026 09:{0:00}:{1:00}", i / 60 % 60, i % 60) + "#" + std::to_string(i);
        // The doubled braces stand for literal ones. For i = 61 the attempt is "12/26/2026
        // 09:01:01#61" and n is 61, so no two records have the same text and a set of them can
        // count distinct uploads.
        std::string details = Engine::Format(R"({{"stage":1,"level":1,"attempt_datetime":"{0}","n":{1}}})", attempt, i);
        net.Send(ApiRequest(Accounts::Ann.login,
                            GameScoreDto(Models::GameTypes::SOUND_MANIPULATION, 0, 1, GameRecordJson{details}, attempt),
                            RequestTypes::SET_GAME_SCORES, nullptr));
    }
    ASSERT_TRUE(Player().RunUntil([&] { return Player().runtime().RunningRoutineCount() == 0; }, 60));
    auto queued = Files().LoadQueue();
    ASSERT_TRUE(queued);
    ASSERT_EQ(queued->size(), static_cast<std::size_t>(kUploads));
    auto queueFile = Data() / "Queue.dat";
    // Measured now because the file is expected to be gone after the replay.
    auto bytes = std::filesystem::file_size(queueFile);

    backend.Start();
    // Forgets what arrived earlier, so that the counts below cover the replay alone.
    backend.ClearReceived();
    signIn();
    // The clock starts after the sign-in, whose own time is thus left out of the figures.
    auto begin = std::chrono::steady_clock::now();
    const long firstFrame = Player().runtime().frameCount();
    net.CheckQueue();
    // Every replay is a routine of the client; they are all done when none is running.
    ASSERT_TRUE(Player().RunUntil([&] { return Player().runtime().RunningRoutineCount() == 0; }, 600));
    // Removals from the queue are written at the end of a frame, so a few more frames let the last
    // of them reach the disk.
    Player().RunFrames(5);
    auto left = Files().QueuedEntries();
    EXPECT_TRUE(left.empty()) << left.size() << " entries left";
    EXPECT_FALSE(std::filesystem::exists(queueFile)) << "an empty queue leaves no file";
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const long frames = Player().runtime().frameCount() - firstFrame;

    auto received = backend.ReceivedOn("gameScore");
    std::set<std::string> details;
    for (auto& r : received) details.insert(r.Form("details"));
    // The two counts catch different errors: 1000 received with 999 distinct records would mean
    // that one was sent twice and another lost.
    EXPECT_EQ(received.size(), static_cast<std::size_t>(kUploads)) << "each queued upload is sent once";
    EXPECT_EQ(details.size(), static_cast<std::size_t>(kUploads)) << "none lost";
    std::cout << "[queue load] " << kUploads << " uploads queued in a file of " << bytes << " bytes; replayed in "
              << seconds << " s over " << frames << " frames\n";
    RecordProperty("queue_bytes", static_cast<int>(bytes));
    // The default transport and the network settings outlive this test, so both are put back for
    // the tests that follow.
    Engine::Http::ResetDefault();
    Network::ResetSettings();
}

}  // namespace
