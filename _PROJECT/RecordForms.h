// How the save store writes its records as JSON bodies of record files: the shared tables and
// books as nested objects (null when unset), and each queued request with a tag naming its
// payload's kind, so that a loaded entry gets back the very payload type it was queued with.
// A queued game score keeps the game's record as the JSON text it was sent with.
#pragma once
#include "_PROJECT/ApiRequest.h"
#include "_PROJECT/Models.h"
#include "engine/json/Result.h"
#include "engine/store/Secret.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quendle::Container::RecordForms {

std::string EncodeGameScoreData(const Models::GameScoreData& record);
Engine::Result<Models::GameScoreData> DecodeGameScoreData(std::string_view body);

std::string EncodeStickerData(const Models::StickerData& record);
Engine::Result<Models::StickerData> DecodeStickerData(std::string_view body);

// The plain text sealed into Token.dat.
Engine::Store::Secret EncodeTokenData(const Models::TokenData& record);
Engine::Result<Models::TokenData> DecodeTokenData(std::string_view text);

// Fails for a request whose payload may not be stored (a sign-in form, with its password).
Engine::Result<std::string> EncodeQueueData(const Models::QueueData& record);
// The same in two steps, so that a store can keep each entry's text and write a queue again
// without encoding the entries that did not change: one entry, then a body of entry texts.
Engine::Result<std::string> EncodeQueueEntry(const ApiRequest& request);
std::string QueueBody(const std::vector<std::string>& entryTexts);
// A queue read back: every entry that could be read whole, in order, and why each of the
// others could not.
struct QueueDecoding {
    Models::QueueData record;
    std::vector<std::string> unreadable;
};
// Fails only when the body is not a queue record at all; an entry that cannot be read back
// whole is left out and listed, so one bad entry never costs the others. Reads both forms of
// the body: the current one, a marker line and then one line per entry, each behind the
// checksum of its own text ("{crc32 as 8 hex digits} {entry}"), and the older one, a single
// JSON record {"Queue":[...]}.
Engine::Result<QueueDecoding> DecodeQueueData(std::string_view body);
// The entries that still read whole from the bytes of a queue file that failed its checks (a
// flipped bit, a torn or damaged header): every entry line whose own checksum holds, in order;
// every other line is listed as unreadable. A file of the older form cannot be checked entry
// by entry, so nothing is taken from it (failure).
Engine::Result<QueueDecoding> SalvageQueueFile(std::string_view fileBytes);

}  // namespace Quendle::Container::RecordForms
