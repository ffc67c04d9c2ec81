// The store's files, which a damaged disk, an older or newer program, or a person may have
// written: the record file layout, every record kind in it (the offline queue, the game-score
// table, the sticker books, the token record, the user record, the level scores), and the
// store's own loads of each file from the data folder. A file either reads back whole or is
// refused (and set aside); nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "_PROJECT/FileManager.h"
#include "_PROJECT/Models.h"
#include "_PROJECT/RecordForms.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/json/Json.h"
#include "engine/store/DataFolder.h"
#include "engine/store/RecordFile.h"
#include "engine/store/SecretStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
namespace Hub = Quendle::Container;
using QuendleFuzz::Require;

// Each decoder on its own: a record it reads is written back to the same reading.
void DecodeBody(std::string_view body) {
    if (auto queue = Hub::RecordForms::DecodeQueueData(body)) {
        auto again = Hub::RecordForms::EncodeQueueData(queue->record);
        Require(bool(again), "a queue that was read can be written");
        auto reread = Hub::RecordForms::DecodeQueueData(*again);
        Require(reread && reread->unreadable.empty() && reread->record.Queue.size() == queue->record.Queue.size(),
                "a written queue reads back whole");
    }
    if (auto table = Hub::RecordForms::DecodeGameScoreData(body)) {
        auto reread = Hub::RecordForms::DecodeGameScoreData(Hub::RecordForms::EncodeGameScoreData(*table));
        Require(bool(reread), "a written game-score record reads back");
    }
    if (auto books = Hub::RecordForms::DecodeStickerData(body)) {
        auto reread = Hub::RecordForms::DecodeStickerData(Hub::RecordForms::EncodeStickerData(*books));
        Require(bool(reread), "a written sticker record reads back");
    }
    if (auto token = Hub::RecordForms::DecodeTokenData(body)) {
        auto reread = Hub::RecordForms::DecodeTokenData(Hub::RecordForms::EncodeTokenData(*token).View());
        Require(reread && reread->Token() == token->Token(), "a written token record reads back");
    }
    (void)Engine::Json::FromJson<Hub::Models::UserData>(body);
    (void)Engine::Json::FromJson<Hub::Models::LevelScoreData>(body);
}

Engine::HeadlessPlayer& Player() {
    static Engine::HeadlessPlayer player;
    return player;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuendleFuzz::QuietLog();
    Engine::Store::DataFolder::SetCurrent(QuendleFuzz::Scratch() / "data");
    Engine::Store::SecretStore::SetInstanceFolder(QuendleFuzz::Scratch() / "secrets");
    Player();
    return 0;
}

// The first byte picks the file the rest is written to; the rest is also decoded in memory,
// as the file's bytes and as a record body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [which, bytes] = QuendleFuzz::Choose(data, size, 7);

    if (auto body = Engine::Store::DecodeRecordFile(bytes)) {
        Require(Engine::Store::EncodeRecordFile(*body) == bytes, "a record file is exactly its header and body");
        DecodeBody(*body);
    }
    DecodeBody(bytes);

    // The same bytes as a file of the store, read by the store itself.
    const fs::path data_ = QuendleFuzz::Scratch() / "data";
    std::error_code error;
    fs::remove_all(data_, error);
    fs::create_directories(data_ / "amy" / "stage2", error);
    static const char* const files[] = {"Queue.dat",          "amy/Token.dat",          "amy/UserData.dat",
                                        "amy/stage2/LevelScoreData.dat", "amy/stage2/GameScoreData.dat",
                                        "amy/stage2/StickerData.dat",    "Queue.dat"};
    QuendleFuzz::WriteBytes(data_ / files[which], bytes);
    auto& store = Hub::FileManager::Instance();
    switch (which) {
        case 0: {
            auto queue = store.LoadQueue();
            // Whatever was read is kept: the queue read again from its file is the same (an
            // empty queue leaves no file).
            if (queue) {
                Hub::FileManager::FlushQueue();
                auto again = store.LoadQueue();
                Require(again ? again->size() == queue->size() : queue->empty(), "a queue read again is the same queue");
            }
            break;
        }
        case 1: (void)store.LoadToken("amy"); break;
        case 2: (void)store.LoadUserData("amy"); break;
        case 3: (void)store.LoadLevelScoreData("amy", 2); break;
        case 4: (void)store.LoadGameScoreData("amy", 2); break;
        case 5: (void)store.LoadStickers("amy", 2); break;
        case 6: {
            ::ApiRequest upload("amy", Hub::StickerDto("stage1_level1_1"), Hub::RequestTypes::SET_STICKERS, nullptr);
            store.InsertRequest(upload);
            auto queue = store.LoadQueue();
            Require(queue && !queue->empty() && queue->back().id == upload.id, "an upload queued over any file is kept");
            break;
        }
    }
    Player().RunFrame();
    return 0;
}
