// The asset store: assets addressed by string keys that map to files under a content root
// ("Assets/_PROJECT/..." -> <root>/Assets/_PROJECT/...), plus object templates registered in
// code under their keys. Loads are asynchronous: they complete in the completions phase of a
// later frame, in request order, and never inside the call that starts them. A failed load
// is a value (Succeeded() false, Error() set) that the caller logs.
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Assets {

struct TextAsset {
    std::string key;
    std::string text;
};
// A picture; the engine only needs its key and pixel size to lay it out and test it.
struct Sprite {
    std::string key;
    int width = 0;
    int height = 0;
};
struct AudioClip {
    std::string key;
    double length = 0;  // seconds
};
struct VideoClip {
    std::string key;
    double length = 0;  // seconds
};
// An object template: instantiated through Engine::Instantiate(key).
struct Template {
    std::string key;
};

enum class AssetKind { Text, Sprite, Audio, Video, Template };

class LoadBase {
public:
    virtual ~LoadBase() = default;
    bool IsDone() const { return done_; }
    bool Succeeded() const { return done_ && error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Key() const { return key_; }
    float PercentComplete() const { return done_ ? 1.0f : 0.0f; }

protected:
    friend class Store;
    std::string key_;
    std::string error_;
    bool done_ = false;
    std::vector<std::function<void()>> completed_;
};

// A pending or finished load of one asset of type T.
template <typename T>
class Load final : public LoadBase {
public:
    const std::shared_ptr<T>& Result() const { return result_; }
    // Called in the completions phase when the load ends (also when it failed).
    void OnCompleted(std::function<void()> fn) {
        if (done_) fn();
        else completed_.push_back(std::move(fn));
    }

private:
    friend class Store;
    std::shared_ptr<T> result_;
};

class Store {
public:
    static Store& Instance();
    // Drops pending loads and caches; keeps the content root. For tests and player start-up.
    void Reset();

    // A new root starts without key fallbacks.
    void SetContentRoot(std::filesystem::path root) {
        root_ = std::move(root);
        fallbacks_.clear();
    }
    const std::filesystem::path& ContentRoot() const { return root_; }
    // A key that names no file under the root, and begins with `prefix`, is looked for again
    // with that beginning replaced by `replacement` (fallbacks are tried in the order added).
    // A program that runs one module alone uses it to find the module's content, kept under
    // the module's folder, by the keys the module uses alone ("Assets/X" ->
    // "Assets/Submodules/Module/X").
    void AddKeyFallback(std::string prefix, std::string replacement);
    // The file of a key: under the root as it stands, else the first fallback that names a file;
    // the key as it stands when none does.
    std::filesystem::path PathOf(const std::string& key) const;
    bool Exists(const std::string& key) const;

    std::shared_ptr<Load<TextAsset>> LoadText(const std::string& key);
    std::shared_ptr<Load<Sprite>> LoadSprite(const std::string& key);
    std::shared_ptr<Load<AudioClip>> LoadAudio(const std::string& key);
    std::shared_ptr<Load<VideoClip>> LoadVideo(const std::string& key);
    std::shared_ptr<Load<Template>> LoadTemplate(const std::string& key);
    // Built-in resources loaded at once by name (small texts shipped with the program).
    std::shared_ptr<TextAsset> LoadTextNow(const std::string& key);
    // A picture's record at once, its pixel size read from the file's PNG header (0 x 0 for
    // other formats); none when the key names no file. LoadSprite completes with the same.
    std::shared_ptr<Sprite> SpriteNow(const std::string& key);

    // Told of each picture LoadSprite is asked for, as it is asked (the key and its file), so
    // that a painter can decode it while the load is under way. One watcher at a time; its
    // owner takes it away with ClearPictureWatcher before it goes.
    using PictureWatcher = std::function<void(const std::string& key, const std::filesystem::path& file)>;
    void SetPictureWatcher(const void* owner, PictureWatcher watcher);
    void ClearPictureWatcher(const void* owner);

    void Release(const std::shared_ptr<LoadBase>& load);
    // Completes the loads requested before this frame; called by the frame loop.
    void Poll(std::int64_t frame);
    int PendingCount() const { return static_cast<int>(pending_.size()); }
    // Loads completed so far (for tests of request order).
    std::int64_t CompletedCount() const { return completedCount_; }

private:
    struct Pending {
        std::shared_ptr<LoadBase> load;
        std::function<void()> finish;
        std::int64_t frame;
    };
    template <typename T>
    std::shared_ptr<Load<T>> Queue(const std::string& key, std::function<std::string(const std::string&, std::shared_ptr<T>&)> make);
    std::int64_t CurrentFrame() const;

    std::filesystem::path root_ = "content";
    std::vector<std::pair<std::string, std::string>> fallbacks_;
    std::deque<Pending> pending_;
    std::int64_t completedCount_ = 0;
    const void* watcherOwner_ = nullptr;
    PictureWatcher watcher_;
};

// Clip lengths read from files are seconds in (0, kMaxClipSeconds]; anything else (a damaged
// header or side file) reads as 0, unknown, so no wait built on a length can overflow or last
// for ever.
inline constexpr double kMaxClipSeconds = 24 * 60 * 60;
double UsableClipLength(double seconds);
// Reads a clip length (seconds) from a RIFF/WAVE header; 0 when unknown.
double WavLength(const std::string& bytes);
// Reads a clip length (seconds) from an Ogg Vorbis or Ogg Opus file (its last page's sample
// position over the stream's rate); 0 when unknown.
double OggLength(const std::string& bytes);
// Reads a PNG's pixel size from its header; false (sizes unchanged) when it is not one.
bool PngSize(const std::string& bytes, int& width, int& height);
// Reads a side file "<clip>.length": seconds as text, surrounding blanks allowed; 0 when unknown.
inline constexpr std::size_t kMaxLengthText = 64;
double ClipLengthText(std::string_view text);

}  // namespace Engine::Assets
