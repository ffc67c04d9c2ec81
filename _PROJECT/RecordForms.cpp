/*
 * Copies shared tables and books into plain optional forms, turns those into JSON text, and on the
 * way back builds new shared objects from them, so that null stays distinct from empty. A queued
 * request goes through PayloadCodec, which tags its payload, and then gets its own checksum and
 * line in QueueBody. Reading runs the other way: DecodeQueueData or SalvageQueueFile finds where
 * the entry lines begin, and DecodeEntryLines checks, parses and decodes them one at a time,
 * listing a bad one and going on. No state is kept between calls, so what is written and what is
 * read must agree through the shared constants and forms alone.
 */
#include "_PROJECT/RecordForms.h"

#include "engine/core/Text.h"
#include "engine/json/Json.h"
#include "engine/store/RecordFile.h"

#include <optional>
#include <utility>

namespace Quendle::Container {

namespace {

// Copies the pointed-to value, so the form owns its data while it is encoded. A null pointer
// becomes an empty optional, which is not the same as a pointer to an empty list.
template <typename T>
std::optional<T> Snapshot(const std::shared_ptr<T>& shared) {
    if (!shared) return std::nullopt;
    return *shared;
}

// The way back from Snapshot: the value is moved into a new shared object, and an empty optional
// becomes null. Two pointers that shared one object before saving therefore come back as two
// separate objects.
template <typename T>
std::shared_ptr<T> Share(std::optional<T>&& value) {
    if (!value) return nullptr;
    return std::make_shared<T>(std::move(*value));
}

// ---- stored records

struct GameScoreDataForm {
    std::optional<JsonObjects::GameScoreData> gameScoreData;
    std::optional<JsonObjects::Stage2GameScore> stage2GameScoreData;
};
QUENDLE_JSON_RECORD(GameScoreDataForm, gameScoreData, stage2GameScoreData)

struct StickerDataForm {
    std::optional<JsonObjects::JsonReward> stage1Stickers;
    std::optional<JsonObjects::JsonStage2Reward> stage2Stickers;
    std::optional<JsonObjects::JsonReward> stage3Stickers;
    std::optional<JsonObjects::JsonReward> stage4Stickers;
};
QUENDLE_JSON_RECORD(StickerDataForm, stage1Stickers, stage2Stickers, stage3Stickers, stage4Stickers)

// ---- queued payloads

struct LevelScoreDtoForm {
    int stage = 0;
    int level = 0;
    int unlockedLevel = 0;
    int levelScore = 0;
    // Optional, so that a score list that was never set is told apart from one that is set but has
    // no entries.
    std::optional<std::vector<int>> levelScores;
    int currentLevel = 0;
    int stageScore = 0;
};
QUENDLE_JSON_RECORD(LevelScoreDtoForm, stage, level, unlockedLevel, levelScore, levelScores, currentLevel, stageScore)

struct GameScoreDtoForm {
    Models::GameTypes gameType = Models::GameTypes::WORD_BUILDER;
    int stage = 0;
    int currentLevel = 0;
    int gameScore = 0;
    std::string attemptDatetime;
    std::optional<JsonObjects::GameScoreData> previousGameScoreData;
    std::optional<JsonObjects::Stage2GameScore> stage2PreviousGameScoreData;
    std::optional<std::string> levelScore;  // the game's record as text, byte for byte
};
QUENDLE_JSON_RECORD(GameScoreDtoForm, gameType, stage, currentLevel, gameScore, attemptDatetime,
                    previousGameScoreData, stage2PreviousGameScoreData, levelScore)

struct StickerDtoForm {
    int stage = 0;
    std::string stickerName;
};
QUENDLE_JSON_RECORD(StickerDtoForm, stage, stickerName)

constexpr const char* kLevelScoreKind = "LevelScoreDto";
constexpr const char* kGameScoreKind = "GameScoreDto";
constexpr const char* kStickerKind = "StickerDto";

}  // namespace

// Turns one request into its JSON entry and back. Encode and Decode must know the same kinds: a
// new payload type needs a form, a tag and a branch in both. The tags are part of the saved data,
// so changing one makes Decode refuse entries already stored under the old text as being of an
// unknown kind.
struct PayloadCodec {
    static Engine::Result<Engine::Json::Value> Encode(const ApiRequest& request) {
        Engine::Json::Value entry = Engine::Json::Value::object();
        entry["id"] = request.id;
        entry["username"] = request.username_;
        Engine::Json::Value payload;  // null: no payload
        if (auto* dto = std::get_if<LevelScoreDto>(&request.requestData_)) {
            // The form is filled by position, in the order its fields are declared. Several
            // neighbours are plain ints, so reordering the fields on one side alone would still
            // compile and would store scores under the wrong names.
            LevelScoreDtoForm form{dto->stage,      dto->level,        dto->unlockedLevel, dto->levelScore,
                                   Snapshot(dto->levelScores), dto->currentLevel, dto->stageScore};
            payload = Tagged(kLevelScoreKind, Engine::Json::ToJsonValue(form));
        } else if (auto* dto = std::get_if<GameScoreDto>(&request.requestData_)) {
            GameScoreDtoForm form{dto->gameType,
                                  dto->stage,
                                  dto->currentLevel,
                                  dto->gameScore,
                                  dto->attemptDatetime,
                                  Snapshot(dto->previousGameScoreData),
                                  Snapshot(dto->stage2PreviousGameScoreData),
                                  dto->levelScore_};
            payload = Tagged(kGameScoreKind, Engine::Json::ToJsonValue(form));
        } else if (auto* dto = std::get_if<StickerDto>(&request.requestData_)) {
            payload = Tagged(kStickerKind, Engine::Json::ToJsonValue(StickerDtoForm{dto->stage_, dto->stickerName}));
        } else if (std::holds_alternative<LoginDto>(request.requestData_)) {
            // The failure passes up through EncodeQueueEntry and EncodeQueueData, so a queue
            // holding such a request yields no body at all rather than one that silently lacks an
            // entry.
            return Engine::Fail("a sign-in request is never stored");
        }
        // The payload is still null here when no branch matched; Decode reads that null back as a
        // request without payload. A payload type added without its own branch would be written
        // the same way and lose its data.
        entry["requestData"] = std::move(payload);
        // The type is stored as its number, so the numeric values of RequestTypes are part of the
        // saved form: renumbering them would change what stored entries ask for.
        entry["type"] = static_cast<std::int32_t>(request.type);
        return entry;
    }

    static Engine::Result<ApiRequest> Decode(const Engine::Json::Value& entry) {
        if (!entry.is_object()) return Engine::Fail("an entry is not an object");
        ApiRequest request;
        // A missing or null id is accepted and leaves the request's initial id in place, while an
        // id that is present but not a whole number fails the entry. The user name and the type
        // have no such leniency.
        if (auto id = entry.find("id"); id != entry.end() && !id->is_null()) {
            if (!id->is_number_integer()) return Engine::Fail("an entry's id is not a whole number");
            request.id = id->get<std::int64_t>();
        }
        if (auto name = entry.find("username"); name != entry.end() && name->is_string())
            request.username_ = name->get<std::string>();
        else
            return Engine::Fail("an entry has no user name");
        if (auto type = entry.find("type"); type != entry.end() && type->is_number_integer())
            request.type = static_cast<RequestTypes>(type->get<std::int32_t>());
        else
            return Engine::Fail("an entry has no request type");

        auto data = entry.find("requestData");
        // Matches the null that Encode writes when there is no payload: the entry is complete with
        // its id, name and type.
        if (data == entry.end() || data->is_null()) return request;
        if (!data->is_object()) return Engine::Fail("an entry's payload is not an object");
        auto kind = data->find("kind");
        auto value = data->find("value");
        if (kind == data->end() || !kind->is_string() || value == data->end() || !value->is_object())
            return Engine::Fail("an entry's payload has no kind or value");
        // The tag alone decides which form reads the value, so the variant gets back the payload
        // type it held when it was stored.
        const std::string tag = kind->get<std::string>();
        if (tag == kLevelScoreKind) {
            auto form = Engine::Json::FromJsonValue<LevelScoreDtoForm>(*value);
            if (!form) return Engine::Fail(form.Error());
            LevelScoreDto dto;
            dto.stage = form->stage;
            dto.level = form->level;
            dto.unlockedLevel = form->unlockedLevel;
            dto.levelScore = form->levelScore;
            // Takes the list out of the form, which is not used for it again; a list that was
            // unset gives a null pointer.
            dto.levelScores = Share(std::move(form->levelScores));
            dto.currentLevel = form->currentLevel;
            dto.stageScore = form->stageScore;
            request.requestData_ = std::move(dto);
        } else if (tag == kGameScoreKind) {
            auto form = Engine::Json::FromJsonValue<GameScoreDtoForm>(*value);
            if (!form) return Engine::Fail(form.Error());
            GameScoreDto dto;
            dto.gameType = form->gameType;
            dto.stage = form->stage;
            dto.currentLevel = form->currentLevel;
            dto.gameScore = form->gameScore;
            dto.attemptDatetime = std::move(form->attemptDatetime);
            dto.previousGameScoreData = Share(std::move(form->previousGameScoreData));
            dto.stage2PreviousGameScoreData = Share(std::move(form->stage2PreviousGameScoreData));
            dto.levelScore_ = std::move(form->levelScore);
            request.requestData_ = std::move(dto);
        } else if (tag == kStickerKind) {
            auto form = Engine::Json::FromJsonValue<StickerDtoForm>(*value);
            if (!form) return Engine::Fail(form.Error());
            // The constructor is given just the name, so the stored stage is set separately
            // afterwards.
            StickerDto dto(std::move(form->stickerName));
            dto.stage_ = form->stage;
            request.requestData_ = std::move(dto);
        } else {
            return Engine::Fail("an entry's payload is of an unknown kind");
        }
        return request;
    }

private:
    // Wraps a payload with its kind: a sticker becomes {"kind":"StickerDto","value":{...}}. Decode
    // insists on both parts, a string and an object.
    static Engine::Json::Value Tagged(const char* kind, Engine::Json::Value value) {
        Engine::Json::Value tagged = Engine::Json::Value::object();
        tagged["kind"] = kind;
        tagged["value"] = std::move(value);
        return tagged;
    }
};

namespace RecordForms {

std::string EncodeGameScoreData(const Models::GameScoreData& record) {
    return Engine::Json::ToJson(
        GameScoreDataForm{Snapshot(record.gameScoreData), Snapshot(record.stage2GameScoreData)});
}

// One body that does not fit the form fails the whole record, unlike the queue, where entries fail
// singly. A table that is null in the form stays a null pointer in the record, so callers must
// check before using it.
Engine::Result<Models::GameScoreData> DecodeGameScoreData(std::string_view body) {
    auto form = Engine::Json::FromJson<GameScoreDataForm>(body);
    if (!form) return Engine::Fail(form.Error());
    Models::GameScoreData record;
    record.gameScoreData = Share(std::move(form->gameScoreData));
    record.stage2GameScoreData = Share(std::move(form->stage2GameScoreData));
    return record;
}

std::string EncodeStickerData(const Models::StickerData& record) {
    return Engine::Json::ToJson(StickerDataForm{Snapshot(record.stage1Stickers), Snapshot(record.stage2Stickers),
                                                Snapshot(record.stage3Stickers), Snapshot(record.stage4Stickers)});
}

Engine::Result<Models::StickerData> DecodeStickerData(std::string_view body) {
    auto form = Engine::Json::FromJson<StickerDataForm>(body);
    if (!form) return Engine::Fail(form.Error());
    Models::StickerData record;
    record.stage1Stickers = Share(std::move(form->stage1Stickers));
    record.stage2Stickers = Share(std::move(form->stage2Stickers));
    record.stage3Stickers = Share(std::move(form->stage3Stickers));
    record.stage4Stickers = Share(std::move(form->stage4Stickers));
    return record;
}

Engine::Store::Secret EncodeTokenData(const Models::TokenData& record) {
    Engine::Json::Value value = Engine::Json::Value::object();
    value["Token"] = record.Token();
    std::string text = Engine::Json::Dump(value);
    Engine::Store::Secret secret(text);
    // Overwrites the characters of the local text before the string is released. The volatile
    // access keeps the compiler from dropping these writes as useless, and they must come after
    // the secret has been built from the text.
    for (char& c : text) reinterpret_cast<volatile char&>(c) = 0;
    return secret;
}

// A missing token or one that is not a string is a failure, so a caller can tell a broken record
// from a token that was read.
Engine::Result<Models::TokenData> DecodeTokenData(std::string_view text) {
    auto value = Engine::Json::Parse(text);
    if (!value || !value->is_object()) return Engine::Fail("the token record is not an object");
    auto token = value->find("Token");
    if (token == value->end() || !token->is_string()) return Engine::Fail("the token record has no token");
    return Models::TokenData(token->get<std::string>());
}

Engine::Result<std::string> EncodeQueueEntry(const ApiRequest& request) {
    auto entry = PayloadCodec::Encode(request);
    if (!entry) return Engine::Fail(entry.Error());
    return Engine::Json::Dump(*entry);
}

namespace {

// The first line of a queue body in the current form.
constexpr std::string_view kQueueMarker = "QUEUE 2\n";
// A 32-bit checksum takes 8 hex digits of 4 bits each. Writing, checking and the size estimate in
// QueueBody rely on this one width.
constexpr std::size_t kCheckDigits = 8;

// Fills the digits from the right, lowest 4 bits first, and leaves leading zeros: 42 is 0x2a, so i
// = 0 puts 'a' in the last place, i = 1 puts '2' before it, and the result is "0000002a". The
// fixed width is what lets CheckedEntry find the space by position.
std::string Hex8(std::uint32_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string out(kCheckDigits, '0');
    for (std::size_t i = 0; i < kCheckDigits; ++i) out[kCheckDigits - 1 - i] = digits[(value >> (4 * i)) & 0xF];
    return out;
}

// One entry line without its "\n": its text when its checksum holds, else none.
std::optional<std::string_view> CheckedEntry(std::string_view line) {
    // The shortest line that gets past this is nine characters, the digits and the space, with
    // nothing after them.
    if (line.size() < kCheckDigits + 1 || line[kCheckDigits] != ' ') return std::nullopt;
    std::uint32_t check = 0;
    for (std::size_t i = 0; i < kCheckDigits; ++i) {
        char c = line[i];
        // Accepts lower-case digits alone, as Hex8 writes them; an upper-case 'A' counts as
        // damage.
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        // Each digit moves the earlier ones up by 4 bits: '2' and then 'a' give 2 * 16 + 10 = 42.
        check = (check << 4) | static_cast<std::uint32_t>(digit);
    }
    std::string_view text = line.substr(kCheckDigits + 1);
    // The checksum covers the text behind the space, not the digits or the line break, just as
    // QueueBody computes it. The returned view points into the caller's bytes and lives no longer
    // than they do.
    if (Engine::Store::Checksum(text) != check) return std::nullopt;
    return text;
}

// Decodes the entry lines of `lines` (after the marker) into `decoded`.
void DecodeEntryLines(std::string_view lines, QueueDecoding& decoded) {
    std::size_t at = 0, number = 0;
    while (at < lines.size()) {
        std::size_t end = lines.find('\n', at);
        // A last line without its break, as in a file cut short, is still tried; its checksum
        // tells whether it is whole.
        if (end == std::string_view::npos) end = lines.size();
        std::string_view line = lines.substr(at, end - at);
        at = end + 1;
        // Blank lines are passed over without being counted or listed, so the numbers in the
        // messages refer to lines with content, starting at 1.
        if (line.empty()) continue;
        ++number;
        auto text = CheckedEntry(line);
        if (!text) {
            // The failure is listed before the search below, so a line that yields a rescued entry
            // adds both a message and a request. The search looks for a space 8 characters after p
            // with '{' behind it, and computes a checksum just at such places. The rescued text
            // must run to the end of the line: of three entries joined together, just the last can
            // be found.
            decoded.unreadable.push_back(Engine::Format("entry line {0} fails its check", static_cast<int>(number)));
            // A damaged line break joins an entry to the next one: the next one may still be whole
            // at the end of the line, behind its own checksum.
            for (std::size_t p = 1; !text && p + kCheckDigits + 1 < line.size(); ++p)
                if (line[p + kCheckDigits] == ' ' && line[p + kCheckDigits + 1] == '{') text = CheckedEntry(line.substr(p));
            if (!text) continue;
        }
        // A matching checksum proves the text is as it was written, not that it is a valid entry,
        // so parsing and decoding can still fail and are listed in the same way.
        auto value = Engine::Json::Parse(*text);
        if (!value) {
            decoded.unreadable.push_back(value.Error());
            continue;
        }
        auto request = PayloadCodec::Decode(*value);
        if (request) decoded.record.Queue.push_back(std::move(*request));
        else decoded.unreadable.push_back(request.Error());
    }
}

}  // namespace

std::string QueueBody(const std::vector<std::string>& entryTexts) {
    // Adds up the exact length so that the body is allocated once: each entry costs its text plus
    // 8 digits, a space and a line break. Two texts of 30 and 50 characters give 8 + 40 + 60 =
    // 108, the marker being 8 long. An empty list gives the marker alone, which reads back as an
    // empty queue.
    std::size_t size = kQueueMarker.size();
    for (const auto& text : entryTexts) size += kCheckDigits + 2 + text.size();
    std::string body;
    body.reserve(size);
    body += kQueueMarker;
    for (const auto& text : entryTexts) {
        body += Hex8(Engine::Store::Checksum(text));
        body += ' ';
        body += text;  // JSON text holds no raw line break: one entry, one line
        body += '\n';
    }
    return body;
}

// All or nothing: the first request that cannot be encoded ends the work with its error, and the
// texts gathered so far are dropped.
Engine::Result<std::string> EncodeQueueData(const Models::QueueData& record) {
    std::vector<std::string> texts;
    texts.reserve(record.Queue.size());
    for (const auto& request : record.Queue) {
        auto text = EncodeQueueEntry(request);
        if (!text) return Engine::Fail(text.Error());
        texts.push_back(std::move(*text));
    }
    return QueueBody(texts);
}

Engine::Result<QueueDecoding> DecodeQueueData(std::string_view body) {
    // The marker settles which form the body has. From here on the result is a success even if no
    // line can be read, so callers have to look at `unreadable` to learn of losses.
    if (Engine::StartsWith(body, kQueueMarker)) {
        QueueDecoding decoded;
        DecodeEntryLines(body.substr(kQueueMarker.size()), decoded);
        return decoded;
    }
    // The older form: one JSON record.
    auto root = Engine::Json::Parse(body);
    if (!root) return Engine::Fail(root.Error());
    if (!root->is_object()) return Engine::Fail("the queue record is not an object");
    auto entries = root->find("Queue");
    if (entries == root->end() || !entries->is_array()) return Engine::Fail("the queue record has no entry list");
    QueueDecoding decoded;
    // Entries of this form carry no checksum, but pass through the same Decode, so both forms
    // accept the same entry content and list failures alike.
    for (const auto& entry : *entries) {
        auto request = PayloadCodec::Decode(entry);
        if (request) decoded.record.Queue.push_back(std::move(*request));
        else decoded.unreadable.push_back(request.Error());
    }
    return decoded;
}

Engine::Result<QueueDecoding> SalvageQueueFile(std::string_view fileBytes) {
    // The entry lines begin after the marker line; when the marker itself is damaged, after the
    // first line break past the file's header.
    constexpr std::size_t kHeader = 16;
    // Searched for anywhere in the bytes, not just at the front, because the file's header stands
    // before the body here.
    std::size_t start = fileBytes.find(kQueueMarker);
    if (start != std::string_view::npos) {
        start += kQueueMarker.size();
    } else {
        if (fileBytes.size() > kHeader && fileBytes[kHeader] == '{')
            return Engine::Fail("the queue is of the older form, whose entries cannot be checked one by one");
        // With the marker damaged but its line break intact, the break still shows where the
        // entries start: a body beginning at byte 16 has that break at byte 23, and reading goes
        // on at 24. A file of 16 bytes or fewer has no body to search.
        start = fileBytes.size() > kHeader ? fileBytes.find('\n', kHeader) : std::string_view::npos;
        if (start == std::string_view::npos) return Engine::Fail("no entry of the queue can be found");
        ++start;
    }
    QueueDecoding decoded;
    DecodeEntryLines(fileBytes.substr(start), decoded);
    return decoded;
}

}  // namespace RecordForms

}  // namespace Quendle::Container
