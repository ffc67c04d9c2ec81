/*
 * Turns asset keys into files below a root folder and hands out loads that complete later. A Load
 * call queues a step; Poll runs the steps queued in earlier frames, oldest first, marks each load
 * done and calls its callbacks. A failure is reported as an error text on the load, while the
 * functions ending in Now skip the queue and return null instead. Clip lengths and picture sizes
 * are worked out from file headers without decoding the content, and 0 stands for a length that is
 * not known. Nothing here locks the queue, so loading, releasing and polling belong on one thread.
 */
#include "engine/assets/AssetStore.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Engine::Assets {

namespace {
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
// The first `size` bytes of a file (fewer when it is shorter).
bool ReadHead(const std::filesystem::path& path, std::size_t size, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(size, '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    // A file shorter than asked makes read fail, yet that is no error here: the text is cut to the
    // bytes that came.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}
// Reads the lowest byte first: 10 27 00 00 in hex is 0x2710, or 10000. Each char goes through
// unsigned char, because a negative one would fill the upper bits when widened. The caller must
// make sure that four bytes exist at this position.
std::uint32_t Le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
// Reads the highest byte first, as PNG stores its numbers: 00 00 01 00 is 256. The same
// precondition holds as for Le32.
std::uint32_t Be32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}
// A clip's length may also be given by a small text file beside it: "<file>.length" holding seconds.
double SideLength(const std::filesystem::path& path) {
    std::string text;
    // One byte more than the limit is read, so that ClipLengthText can see that a file is too long
    // instead of parsing a cut-off number.
    if (!ReadHead(path.string() + ".length", kMaxLengthText + 1, text)) return 0;
    return ClipLengthText(text);
}
}  // namespace

// Maps NaN, infinity, zero, negative and overlong values to 0, so callers need only one test; the
// maximum itself is accepted.
double UsableClipLength(double seconds) {
    return std::isfinite(seconds) && seconds > 0 && seconds <= kMaxClipSeconds ? seconds : 0;
}

double ClipLengthText(std::string_view text) {
    if (text.size() > kMaxLengthText) return 0;
    auto v = ParseReal(Trim(text));
    return v ? UsableClipLength(*v) : 0;
}

// Walks the chunks after the 12-byte RIFF header, each an id, a size and a body, and divides the
// bytes of "data" by the byte rate from "fmt ". For example, 88200 bytes at 44100 bytes a second
// last 2 seconds. A "data" chunk that comes before "fmt " gives 0.
double WavLength(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return 0;
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    // Sizes are added in 64 bits and checked against the bytes left, so a damaged size can
    // neither wrap the walk back (a chunk size of 0xFFFFFFF8 plus its header is 0 in 32 bits)
    // nor send it past the end.
    while (b.size() - at >= 8) {
        std::string_view id(b.data() + at, 4);
        std::uint64_t size = Le32(b, at + 4);
        std::size_t body = at + 8;
        std::uint64_t present = b.size() - body;
        // The byte rate lies 8 bytes into the body. Both the stated size and the bytes really
        // there are checked, so the read stays inside the file.
        if (id == "fmt " && size >= 16 && present >= 16) byteRate = Le32(b, body + 8);
        if (id == "data") {
            // A writer that did not know the size in advance may leave it larger than the file:
            // the clip is what the file holds.
            std::uint64_t bytes = std::min(size, present);
            return byteRate ? UsableClipLength(static_cast<double>(bytes) / byteRate) : 0;
        }
        // Chunks are padded to an even length, so a size of 5 moves on by 6. Stopping when that
        // exceeds the bytes left keeps at within the file, which the unsigned subtraction in the
        // loop condition relies on.
        std::uint64_t next = size + (size & 1);
        if (next > present) break;
        at = body + static_cast<std::size_t>(next);
    }
    return 0;
}

// Takes the sample rate from the codec header on the first page and the end position from the last
// usable page. An Opus stream ending at 96312 with 312 samples to skip lasts 96000 / 48000 = 2
// seconds.
double OggLength(const std::string& b) {
    constexpr std::size_t PageHeader = 27;
    if (b.size() < PageHeader + 1 || b.compare(0, 4, "OggS") != 0) return 0;
    // Byte 26 counts the entries of the segment table, one byte each, which follows the fixed
    // header; with one segment the packet starts at byte 28.
    std::size_t segments = static_cast<unsigned char>(b[26]);
    std::size_t packet = PageHeader + segments;
    double rate = 0;
    std::int64_t skip = 0;
    if (b.size() >= packet + 16 && b.compare(packet, 7, "\x01vorbis") == 0) {
        // The rate follows the packet type (1 byte), "vorbis" (6), the version (4) and the channel
        // count (1), hence 12.
        rate = Le32(b, packet + 12);
    } else if (b.size() >= packet + 12 && b.compare(packet, 8, "OpusHead") == 0) {
        rate = 48000;  // Opus positions always count at 48 kHz
        // Opus has the decoder drop this many samples at the start, so they are not part of the
        // playing time.
        skip = static_cast<unsigned char>(b[packet + 10]) | static_cast<unsigned char>(b[packet + 11]) << 8;
    }
    if (rate <= 0) return 0;
    // The last page holds the position of the stream's last sample.
    for (std::size_t at = b.rfind("OggS"); at != std::string::npos && at > 0; at = b.rfind("OggS", at - 1)) {
        // The position fills bytes 6 to 13 of a page. A match too near the end to hold it is
        // passed over for the one before.
        if (at + 14 > b.size()) continue;
        std::uint64_t granule = Le32(b, at + 6) | static_cast<std::uint64_t>(Le32(b, at + 10)) << 32;
        if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
        // Positions past 2^63 are damage, not samples.
        if (granule > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return 0;
        // The check above makes the cast exact, and skip is at most 65535, so the subtraction
        // cannot overflow.
        auto samples = static_cast<std::int64_t>(granule) - skip;
        return samples > 0 ? UsableClipLength(static_cast<double>(samples) / rate) : 0;
    }
    return 0;
}

// Needs the first 24 bytes: signature (8), chunk length (4), "IHDR" (4), width (4) and height (4).
// On false, width and height are left as they were.
bool PngSize(const std::string& b, int& width, int& height) {
    static const char sig[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 24 || b.compare(0, 8, std::string(sig, 8)) != 0 || b.compare(12, 4, "IHDR") != 0) return false;
    // The format allows 1 to 2^31 - 1 pixels a side; anything else is a damaged header.
    std::uint32_t w = Be32(b, 16);
    std::uint32_t h = Be32(b, 20);
    constexpr std::uint32_t kMaxSide = 0x7FFFFFFFu;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

Store& Store::Instance() {
    static Store store;
    return store;
}

// Drops queued loads without finishing them, so Poll will not run their callbacks. The fallbacks
// and the picture watcher stay.
void Store::Reset() {
    pending_.clear();
    completedCount_ = 0;
}

void Store::AddKeyFallback(std::string prefix, std::string replacement) {
    fallbacks_.emplace_back(std::move(prefix), std::move(replacement));
}

// A file under the key itself wins; otherwise the fallbacks are tried in the order they were
// added. With "a/" replaced by "b/", the key "a/x.png" leads to "b/x.png" below the root. When
// nothing is found the direct path comes back, so a result does not mean that the file exists.
std::filesystem::path Store::PathOf(const std::string& key) const {
    std::filesystem::path direct = root_ / key;
    if (fallbacks_.empty()) return direct;
    // With an error code, a file system error counts as no file here instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(direct, ec)) return direct;
    for (const auto& [prefix, replacement] : fallbacks_) {
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        std::filesystem::path other = root_ / (replacement + key.substr(prefix.size()));
        if (std::filesystem::is_regular_file(other, ec)) return other;
    }
    return direct;
}

bool Store::Exists(const std::string& key) const {
    // PathOf does not test the key, so the loaders ask Exists first. Two dots are refused anywhere
    // in the key, even in a name such as "a..b.txt".
    if (key.empty() || key.find("..") != std::string::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(key), ec);
}

std::int64_t Store::CurrentFrame() const {
    auto* rt = Runtime::CurrentOrNull();
    return rt ? rt->frameCount() : 0;
}

// The step receives the key and fills in the result; an empty return text means success. The queue
// entry owns the load until it is finished or released, so the caller may drop its own pointer,
// and the step itself holds only a weak one.
template <typename T>
std::shared_ptr<Load<T>> Store::Queue(const std::string& key,
                                      std::function<std::string(const std::string&, std::shared_ptr<T>&)> make) {
    auto load = std::make_shared<Load<T>>();
    load->key_ = key;
    std::weak_ptr<Load<T>> weak = load;
    pending_.push_back({load,
                        [weak, key, make] {
                            auto l = weak.lock();
                            if (!l) return;
                            std::shared_ptr<T> result;
                            std::string error = make(key, result);
                            l->error_ = error;
                            if (error.empty()) l->result_ = std::move(result);
                        },
                        CurrentFrame()});
    return load;
}

std::shared_ptr<Load<TextAsset>> Store::LoadText(const std::string& key) {
    // The file is looked up when the step runs, not when the load is requested, so it may appear
    // or vanish in between.
    return Queue<TextAsset>(key, [this](const std::string& k, std::shared_ptr<TextAsset>& out) -> std::string {
        std::string text;
        if (!Exists(k) || !ReadFile(PathOf(k), text)) return "No asset found for key " + k;
        out = std::make_shared<TextAsset>(TextAsset{k, std::move(text)});
        return {};
    });
}

void Store::SetPictureWatcher(const void* owner, PictureWatcher watcher) {
    watcherOwner_ = owner;
    watcher_ = std::move(watcher);
}

void Store::ClearPictureWatcher(const void* owner) {
    // An owner whose watcher has already been replaced must not remove its successor's.
    if (watcherOwner_ != owner) return;
    watcherOwner_ = nullptr;
    watcher_ = nullptr;
}

std::shared_ptr<Load<Sprite>> Store::LoadSprite(const std::string& key) {
    // The watcher hears of the picture at once, before the load is done, and gets the path after
    // fallbacks. Calling SpriteNow directly does not notify it.
    if (watcher_ && Exists(key)) watcher_(key, PathOf(key));
    return Queue<Sprite>(key, [this](const std::string& k, std::shared_ptr<Sprite>& out) -> std::string {
        out = SpriteNow(k);
        return out ? std::string() : "No asset found for key " + k;
    });
}

std::shared_ptr<Sprite> Store::SpriteNow(const std::string& key) {
    // A PNG's size is in its header: the pixels are read only when the picture is drawn.
    constexpr std::size_t kPngHeader = 24;
    std::string head;
    if (!Exists(key) || !ReadHead(PathOf(key), kPngHeader, head)) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->key = key;
    // The result is not checked: a file that is no valid PNG still gives a sprite, whose size
    // stays as it was constructed.
    PngSize(head, s->width, s->height);
    return s;
}

std::shared_ptr<Load<AudioClip>> Store::LoadAudio(const std::string& key) {
    return Queue<AudioClip>(key, [this](const std::string& k, std::shared_ptr<AudioClip>& out) -> std::string {
        std::string bytes;
        if (!Exists(k) || !ReadFile(PathOf(k), bytes)) return "No asset found for key " + k;
        // The side file takes precedence over the audio data. Each parser returns 0 for a format
        // that is not its own, so the next one gets its turn; if all give 0, the clip still loads
        // with length 0.
        double length = SideLength(PathOf(k));
        if (length <= 0) length = WavLength(bytes);
        if (length <= 0) length = OggLength(bytes);
        out = std::make_shared<AudioClip>(AudioClip{k, length});
        return {};
    });
}

std::shared_ptr<Load<VideoClip>> Store::LoadVideo(const std::string& key) {
    return Queue<VideoClip>(key, [this](const std::string& k, std::shared_ptr<VideoClip>& out) -> std::string {
        if (!Exists(k)) return "No asset found for key " + k;
        // Video files are not parsed, so without a side file the length is 0.
        out = std::make_shared<VideoClip>(VideoClip{k, SideLength(PathOf(k))});
        return {};
    });
}

// Reads nothing from disk: the key must be registered with the running Runtime by the time Poll
// runs the step, not when the load is requested.
std::shared_ptr<Load<Template>> Store::LoadTemplate(const std::string& key) {
    return Queue<Template>(key, [](const std::string& k, std::shared_ptr<Template>& out) -> std::string {
        auto* rt = Runtime::CurrentOrNull();
        if (!rt || !rt->HasTemplate(k)) return "No object template registered for key " + k;
        out = std::make_shared<Template>(Template{k});
        return {};
    });
}

std::shared_ptr<TextAsset> Store::LoadTextNow(const std::string& key) {
    std::string text;
    if (!Exists(key) || !ReadFile(PathOf(key), text)) return nullptr;
    return std::make_shared<TextAsset>(TextAsset{key, std::move(text)});
}

// Takes a load that is still waiting out of the queue, so Poll will not finish it. Loads are
// matched by identity, so another load of the same key stays; one already finished is no longer
// queued and nothing happens.
void Store::Release(const std::shared_ptr<LoadBase>& load) {
    if (!load) return;
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->load == load) {
            pending_.erase(it);
            break;
        }
}

// A load queued in frame 10 is finished by Poll(11) at the earliest, which leaves the caller time
// to attach callbacks. The loop stops at the first entry that is too new, so it relies on entries
// being queued in frame order.
void Store::Poll(std::int64_t frame) {
    while (!pending_.empty() && pending_.front().frame < frame) {
        // The entry leaves the queue before its step and callbacks run, because they may queue or
        // release loads and so change pending_.
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        p.finish();
        // Set before the callbacks, so that they see a finished load with its result or error in
        // place.
        p.load->done_ = true;
        ++completedCount_;
        // Moved out first, so a callback that changes the load's own list does not disturb this
        // loop.
        auto callbacks = std::move(p.load->completed_);
        for (auto& cb : callbacks) {
            try {
                // A std::exception from one callback is logged and the remaining callbacks and
                // loads go on; anything else thrown leaves Poll.
                cb();
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in an asset load callback: ") + e.what());
            }
        }
    }
}

}  // namespace Engine::Assets
