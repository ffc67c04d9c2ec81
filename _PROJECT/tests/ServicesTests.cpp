// The hub services: made on first use on an object of their own name, kept across scene
// loads; the first to wake is the one, later ones are left alone.
#include "tests/HubFixture.h"

#include "_PROJECT/HubComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

using namespace Quendle::Container;

class Services : public HubTest::Hub {
public:
    Services() {
        auto& runtime = Player().runtime();
        runtime.RegisterScene("Assets/_PROJECT/Scenes/Plain", [](Engine::Scene& s) { s.CreateObject("Ground"); });
        runtime.RegisterScene("Assets/_PROJECT/Scenes/WithServices", [](Engine::Scene& s) {
            s.CreateObject("User").AddComponent<User>();
            s.CreateObject("GlobalData").AddComponent<GlobalData>();
            s.CreateObject("FileManager").AddComponent<FileManager>();
            s.CreateObject("Api").AddComponent<Api>();
            s.CreateObject("GameScores").AddComponent<GameScores>();
            s.CreateObject("LevelScores").AddComponent<LevelScores>();
        });
    }
    static bool Persistent(const Engine::Component& c) { return c.gameObject().scene()->IsPersistent(); }
};

TEST_F(Services, FirstUseMakesEachServiceOnItsOwnPersistentObject) {
    Player().LoadScene("Plain");
    User& user = User::Instance();
    EXPECT_EQ(&User::Instance(), &user);
    EXPECT_EQ(user.gameObject().name(), "User");
    // The user takes the store when it wakes, and the store the settings.
    ASSERT_TRUE(FileManager::Registered());
    ASSERT_TRUE(GlobalData::Registered());
    EXPECT_EQ(user.fileManager.Get(), FileManager::Registered());
    EXPECT_EQ(FileManager::Registered()->globalData.Get(), GlobalData::Registered());
    EXPECT_EQ(FileManager::Registered()->gameObject().name(), "FileManager");
    EXPECT_EQ(GlobalData::Registered()->gameObject().name(), "GlobalData");
    for (const Engine::Component* c : {static_cast<Engine::Component*>(&user),
                                       static_cast<Engine::Component*>(FileManager::Registered()),
                                       static_cast<Engine::Component*>(GlobalData::Registered())})
        EXPECT_TRUE(Persistent(*c)) << c->name();
    ASSERT_TRUE(user.LevelScore);
    EXPECT_TRUE(user.LevelScore->empty());

    user.Username = "amy";
    Player().LoadScene("Plain");
    Player().RunFrames(2);
    EXPECT_EQ(&User::Instance(), &user);
    EXPECT_EQ(User::Instance().Username, "amy");
    EXPECT_EQ(Engine::FindObjectsOfType<User>().size(), 1u);
    // The settings' first frame filled the sound lists.
    EXPECT_EQ(GlobalData::Instance().allSounds.size(), 14u);
}

TEST_F(Services, OnesPlacedInASceneRegisterFirstAndLaterOnesAreLeftAlone) {
    Player().LoadScene("WithServices");
    User* first = User::Registered();
    ASSERT_TRUE(first);
    EXPECT_TRUE(Persistent(*first));
    EXPECT_TRUE(Persistent(*GlobalData::Registered()));
    EXPECT_TRUE(Persistent(*FileManager::Registered()));
    // Placing the settings after the user made none of their own: the user's wake took the
    // store, which took the settings, on objects made then; the placed ones came later.
    EXPECT_EQ(Engine::FindObjectsOfType<GlobalData>().size(), 2u);

    Player().LoadScene("WithServices");
    Player().RunFrames(3);
    auto users = Engine::FindObjectsOfType<User>();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(User::Registered(), first);
    User* later = users[0] == first ? users[1] : users[0];
    EXPECT_FALSE(Persistent(*later));
    EXPECT_TRUE(later->IsAlive());
    EXPECT_EQ(later->fileManager.Get(), nullptr);  // it did nothing when it woke

    // The later one goes with its scene; the first stays.
    Player().LoadScene("Plain");
    EXPECT_EQ(Engine::FindObjectsOfType<User>().size(), 1u);
    EXPECT_EQ(User::Registered(), first);
}

TEST_F(Services, ANewEngineStartsWithoutServices) {
    User::Instance().Username = "amy";
    Restart();
    EXPECT_EQ(User::Registered(), nullptr);
    EXPECT_EQ(FileManager::Registered(), nullptr);
    EXPECT_EQ(User::Instance().Username, "");
}

class Listener final : public Engine::Behaviour, public NetworkListener {
public:
    int heard = 0;
    void DataRecieved(RequestTypes, const std::string&, const ResponseData&, bool) override { ++heard; }
};

TEST_F(Services, AListenerHandleReadsNoneOnceItsComponentIsGone) {
    Player().LoadScene("Plain");
    auto& listener = Engine::GameObject::Create("Map").AddComponent<Listener>();
    ApiRequest request("amy", StickerDto("stage1_level1_1"), RequestTypes::GET_STICKERS, &listener);
    ASSERT_TRUE(request.listener);
    request.listener.Get()->DataRecieved(request.type, "SUCCESS", ResponseData{}, true);
    EXPECT_EQ(listener.heard, 1);
    EXPECT_TRUE(request.listener == &listener);

    ApiRequest copy = request;
    Player().LoadScene("Plain");  // the map's scene is unloaded
    EXPECT_FALSE(request.listener);
    EXPECT_EQ(copy.listener.Get(), nullptr);
}

}  // namespace
