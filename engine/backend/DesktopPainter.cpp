#include "engine/backend/DesktopPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if QUENDLE_HAVE_SDL2_IMAGE
#include <SDL_image.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/backend/DesktopMedia.h"
#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Spinner.h"
#include "engine/ui/Text.h"
#include "engine/ui/Trail.h"

namespace Engine {

namespace {

// The first file that exists wins. Andika has to stay at index 0, because the constructor skips
// exactly one entry to search for DejaVu alone.
constexpr const char* FontCandidates[] = {
    "/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu-core/DejaVuSans.ttf",
};
// Follows the same rule as the regular list: index 0 is the entry skipped when the bold fallback
// is looked up.
constexpr const char* BoldFontCandidates[] = {
    "/usr/share/fonts/truetype/andika/Andika-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};

// Textures not drawn for this many paints are let go.
constexpr std::int64_t KeepUnusedPaints = 120;

// Clamps before scaling, so values outside 0 to 1 cannot wrap around in the byte; 0.5 becomes
// 127.5 and rounds to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c, float alpha) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)}; }

// Uses the error_code form of the file test, so a path that cannot be examined counts as missing
// instead of throwing. An empty result means that no candidate exists.
std::string FirstFile(const char* const* begin, const char* const* end) {
    std::error_code ec;
    for (auto it = begin; it != end; ++it)
        if (std::filesystem::is_regular_file(*it, ec)) return *it;
    return {};
}

SDL_FRect ToRenderer(const Ui::Rect& r, int screenHeight) {
    return {r.xMin, static_cast<float>(screenHeight) - r.yMax, r.width(), r.height()};
}

// The picture files sprites are drawn from: PNG and JPEG.
#if QUENDLE_HAVE_SDL2_IMAGE
// Whether a loaded picture can hold no transparent pixel: no alpha channel, no colour key and
// no palette entry below full alpha.
bool OpaqueByFormat(const SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (f->Amask != 0 || SDL_HasColorKey(const_cast<SDL_Surface*>(surface))) return false;
    if (f->palette)
        for (int i = 0; i < f->palette->ncolors; ++i)
            if (f->palette->colors[i].a != 255) return false;
    return true;
}

// A loaded picture made ready to draw: in the opaque format given (a plain 32-bit one) when no
// pixel of it is transparent, else in ARGB8888; `format` says which. Pictures of the usual
// kinds are converted in one pass: a decoded PNG with alpha comes in byte order R, G, B, A and
// is turned and checked for transparency at once (kept as it is when every pixel is opaque: an
// ARGB8888 picture with full alpha reads the same as the 32-bit format without alpha); one that
// cannot be transparent is converted without a look at its pixels. Answers `loaded` itself when
// it is ready as it is, or a new surface, or none when memory ran out.
SDL_Surface* Prepared(SDL_Surface* loaded, std::uint32_t opaqueFormat, bool& opaque, std::uint32_t& format) {
    if (OpaqueByFormat(loaded)) {
        opaque = true;
        format = opaqueFormat;
        return loaded->format->format == opaqueFormat ? loaded : SDL_ConvertSurfaceFormat(loaded, opaqueFormat, 0);
    }
    const std::uint32_t from = loaded->format->format;
    if (from == SDL_PIXELFORMAT_ABGR8888 || from == SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = loaded;
        if (from == SDL_PIXELFORMAT_ABGR8888) {
            argb = SDL_CreateRGBSurfaceWithFormat(0, loaded->w, loaded->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!argb) return nullptr;
        }
        Uint32 alpha = 0xFF000000u;
        for (int y = 0; y < loaded->h; ++y) {
            const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(loaded->pixels) + static_cast<std::ptrdiff_t>(y) * loaded->pitch);
            auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
            if (argb == loaded) {
                for (int x = 0; x < loaded->w; ++x) alpha &= in[x];
            } else {
                for (int x = 0; x < loaded->w; ++x) {
                    const Uint32 p = in[x];
                    out[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
                    alpha &= p;
                }
            }
        }
        opaque = (alpha & 0xFF000000u) == 0xFF000000u;
        format = SDL_PIXELFORMAT_ARGB8888;
        if (!opaque) return argb;
        format = opaqueFormat;
        if (opaqueFormat == SDL_PIXELFORMAT_RGB888) return argb;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(argb, opaqueFormat, 0);
        if (argb != loaded) SDL_FreeSurface(argb);
        return converted;
    }
    // Any other kind: through ARGB8888, then looked at pixel by pixel.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w && opaque; ++x) opaque = (row[x] >> 24) == 0xFF;
    }
    format = opaque ? opaqueFormat : static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888);
    if (!opaque) return argb;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(argb, opaqueFormat, 0);
    SDL_FreeSurface(argb);
    return converted;
}
#endif

// Lays a colour at an alpha over a row of 32-bit pixels laid out 0x00RRGGBB: each channel
// becomes (colour * alpha + pixel * (255 - alpha)) / 255, rounded. The software renderer's
// own blended fill does the same a pixel at a time, several times slower, which a veil over
// the whole screen pays at every paint.
void BlendRow(Uint32* row, int count, SDL_Color colour, Uint8 alpha) {
    const unsigned a = alpha, keep = 255u - alpha;
    int x = 0;
#if defined(__SSE2__)
    const auto part = [&](Uint8 c) { return static_cast<short>(c * a + 128); };
    const __m128i add = _mm_setr_epi16(part(colour.b), part(colour.g), part(colour.r), 128, part(colour.b), part(colour.g), part(colour.r), 128);
    const auto k = static_cast<short>(keep);
    const __m128i times = _mm_setr_epi16(k, k, k, 0, k, k, k, 0);
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), times), add);
        __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), times), add);
        // v / 255, rounded, for v up to 255 * 255 + 128: (v + v / 256) / 256.
        low = _mm_srli_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), 8);
        high = _mm_srli_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
    }
#endif
    const Uint8 channels[3] = {colour.b, colour.g, colour.r};
    for (; x < count; ++x) {
        Uint32 out = 0;
        for (int c = 0; c < 3; ++c) {
            const unsigned v = ((row[x] >> (8 * c)) & 0xFFu) * keep + channels[c] * a + 128;
            out |= ((v + (v >> 8)) >> 8) << (8 * c);
        }
        row[x] = out;
    }
}

// The picture files sprites are drawn from: PNG and JPEG.
[[maybe_unused]] bool IsPicture(const std::filesystem::path& path) {
    // The extension is lowered so that .PNG matches too; the lambda takes unsigned char because
    // tolower is undefined for negative values.
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Alpha is left out of the test: a half-transparent white still counts as a colour the scene did
// not choose.
bool IsWhite(Color c) { return c.r == 1 && c.g == 1 && c.b == 1; }
bool IsBlack(Color c) { return c.r == 0 && c.g == 0 && c.b == 0; }

// Greedy word wrap of each paragraph to the width; a word wider than the width keeps a line
// of its own.
std::vector<std::string> WrapLines(TTF_Font* font, const std::string& text, int maxWidth) {
    // Measures the whole candidate line rather than adding up words, so spaces and kerning are
    // counted.
    auto width = [font](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    };
    std::vector<std::string> lines;
    std::size_t start = 0;
    // One pass per paragraph, each adding at least one line: "a\n\nb" gives three lines and an
    // empty text gives one empty line. DrawCaret relies on the result never being empty.
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        std::size_t pos = 0;
        // The <= lets a trailing space yield one last empty word, so "ab " keeps its space and the
        // caret moves on when a space is typed.
        while (pos <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', pos);
            std::string word = paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
            std::string candidate = line.empty() ? word : line + " " + word;
            // The first word of a line is taken unmeasured, which is how an overwide word gets its
            // own line. If about ten characters fit, "aaaa bbbb cccc" becomes "aaaa bbbb" and
            // "cccc".
            if (line.empty() || width(candidate) <= maxWidth) {
                line = std::move(candidate);
            } else {
                lines.push_back(std::move(line));
                line = std::move(word);
            }
            if (space == std::string::npos) break;
            pos = space + 1;
        }
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Whether the face has a glyph for every character of the UTF-8 text (a broken sequence counts
// as covered: the font library draws its own replacement for it).
bool Covers(TTF_Font* font, const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length; a byte that matches no pattern
        // is stepped over alone, so the loop always advances.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // Strips the length marker and then appends six bits per following byte. For C3 A9 the
        // lead leaves 3, and 3 << 6 | 0x29 is 0xE9. The bound on k keeps a sequence cut off at the
        // end from reading past the text.
        Uint32 ch = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
            ch = (ch << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(length);
        // Control characters below 0x20 need no glyph and must not send a line to the fallback
        // face.
        if (ch >= 0x20 && !TTF_GlyphIsProvided32(font, ch)) return false;
    }
    return true;
}

// Tests height first and then every line's width, because WrapLines lets a single overwide word
// through. Three lines with a line skip of 20 need a height of 60.
bool Fits(TTF_Font* font, const std::string& text, const Ui::Rect& rect) {
    auto lines = WrapLines(font, text, static_cast<int>(rect.width()));
    if (static_cast<float>(lines.size()) * static_cast<float>(TTF_FontLineSkip(font)) > rect.height()) return false;
    for (auto& line : lines) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &h);
        if (static_cast<float>(w) > rect.width()) return false;
    }
    return true;
}

// A field's placeholder or label: the field pads its text from its edges.
const Ui::InputField* FieldOfLabel(const GameObject& object, const Ui::Text& label) {
    // Looks exactly one level up, and the label must be one the field points to; other texts under
    // a field are treated as ordinary labels.
    const GameObject* parent = object.parent();
    if (!parent) return nullptr;
    auto* field = parent->GetComponent<Ui::InputField>();
    if (!field) return nullptr;
    return field->textComponent.Get() == &label || field->placeholder.Get() == &label ? field : nullptr;
}

// What a sprite-less image is, for the look.
enum class Role { Backdrop, Button, Field, Slider, Spinner, Panel };

// The control checks come before the size test, so a button that fills the screen is still a
// button. The rectangle and the screen size must be in the same units: IsBackdrop passes logical
// ones, DrawImage output pixels.
Role RoleOf(const Ui::Image& image, const Ui::Rect& rect, int screenWidth, int screenHeight) {
    const GameObject& o = image.gameObject();
    if (o.GetComponent<Ui::Button>()) return Role::Button;
    if (o.GetComponent<Ui::InputField>()) return Role::Field;
    if (o.GetComponent<Ui::Slider>()) return Role::Slider;
    if (o.GetComponent<Ui::Spinner>()) return Role::Spinner;
    // Two percent of slack absorbs rounding in the layout: on 1920 by 1080 an image from about
    // 1882 by 1059 counts as the backdrop.
    if (rect.width() >= 0.98f * static_cast<float>(screenWidth) && rect.height() >= 0.98f * static_cast<float>(screenHeight))
        return Role::Backdrop;
    return Role::Panel;
}

// Used by Paint to place the video. Images with a sprite are ruled out, so a full-screen picture
// does not count as a backdrop here.
bool IsBackdrop(const GameObject& o, int screenWidth, int screenHeight) {
    auto* image = o.GetComponent<Ui::Image>();
    if (!image || !image->isActiveAndEnabled() || image->HasSprite()) return false;
    return RoleOf(*image, Ui::WorldRect(o.transform()), screenWidth, screenHeight) == Role::Backdrop;
}

// The control a label belongs to: its own object's or its parent's button or field.
const GameObject* ControlOf(const GameObject& object) {
    // Only the direct parent is considered; a label nested deeper gets nullptr and keeps the size
    // its own settings give.
    const GameObject* parent = object.parent();
    if (!parent) return nullptr;
    if (parent->GetComponent<Ui::Button>() || parent->GetComponent<Ui::InputField>()) return parent;
    return nullptr;
}

}  // namespace

// Pictures decoded ahead of their first paint, on a thread of its own: each picture a scene
// asks the asset store for is decoded (and made ready as Prepared makes it) while its load is
// under way, and the paint that first draws it takes the result, waiting only for what is left
// of its decoding. Results not taken are let go beyond a few, oldest first, so pictures asked
// for and never shown hold little memory.
class PictureDecoder {
public:
    struct Decoded {
        SDL_Surface* surface = nullptr;  // none: the file could not be decoded
        bool opaque = false;
        std::uint32_t format = 0;
    };

    explicit PictureDecoder(std::uint32_t opaqueFormat) : opaqueFormat_(opaqueFormat), thread_([this] { Run(); }) {}
    ~PictureDecoder() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        for (auto& [key, job] : jobs_) Free(job.result);
    }
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    void Want(const std::string& key, const std::filesystem::path& file) {
        {
            std::lock_guard lock(mutex_);
            if (jobs_.count(key)) return;
            jobs_[key].file = file;
            order_.push_back(key);
            queue_.push_back(key);
            // Results nobody took, beyond the newest few, are let go.
            std::size_t held = 0;
            for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
                auto job = jobs_.find(*it);
                if (job == jobs_.end() || !job->second.done) continue;
                if (++held > KeepUntaken) {
                    Free(job->second.result);
                    jobs_.erase(job);
                }
            }
            std::erase_if(order_, [this](const std::string& k) { return !jobs_.count(k); });
        }
        wake_.notify_all();
    }

    // The decoded picture of a key asked for, once it is decoded; false when it was not asked
    // for or its decoding has not begun (it is taken off the queue: the caller decodes it, as
    // fast as the thread would, without waiting for the pictures queued before it).
    bool Take(const std::string& key, Decoded& out) {
        std::unique_lock lock(mutex_);
        auto it = jobs_.find(key);
        if (it == jobs_.end()) return false;
        if (!it->second.done && busy_ != key) {
            std::erase(queue_, key);
            std::erase(order_, key);
            jobs_.erase(it);
            return false;
        }
        finished_.wait(lock, [&] { return it->second.done; });
        out = it->second.result;
        jobs_.erase(it);
        std::erase(order_, key);
        return true;
    }

    // Waits until every picture asked for is decoded.
    void Finish() {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return queue_.empty() && busy_.empty(); });
    }
    // The longest a picture took to decode, in microseconds.
    double longestMicroseconds() const {
        std::lock_guard lock(mutex_);
        return longest_;
    }

    static void Free(const Decoded& d) {
        if (d.surface) SDL_FreeSurface(d.surface);
    }

private:
    static constexpr std::size_t KeepUntaken = 8;
    struct Job {
        std::filesystem::path file;
        bool done = false;
        Decoded result;
    };

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            const std::string key = queue_.front();
            queue_.pop_front();
            auto it = jobs_.find(key);
            if (it == jobs_.end()) continue;
            const std::filesystem::path file = it->second.file;
            busy_ = key;
            lock.unlock();
            const auto began = std::chrono::steady_clock::now();
            Decoded d;
#if QUENDLE_HAVE_SDL2_IMAGE
            if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
                d.surface = Prepared(loaded, opaqueFormat_, d.opaque, d.format);
                if (d.surface != loaded) SDL_FreeSurface(loaded);
            }
#endif
            const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count();
            lock.lock();
            busy_.clear();
            longest_ = std::max(longest_, took);
            it = jobs_.find(key);
            if (it == jobs_.end()) {
                Free(d);
            } else {
                it->second.result = d;
                it->second.done = true;
            }
            finished_.notify_all();
        }
    }

    const std::uint32_t opaqueFormat_;
    mutable std::mutex mutex_;
    std::string busy_;  // the key being decoded
    double longest_ = 0;
    std::condition_variable wake_, finished_;
    std::map<std::string, Job> jobs_;
    std::deque<std::string> queue_;
    std::vector<std::string> order_;  // keys in the order asked for
    bool stop_ = false;
    std::thread thread_;
};

// How a label draws: its sizes in canvas units and the scale from canvas units to pixels.
struct DesktopPainter::TextStyle {
    float fontSize = 14;
    bool autoSize = false;
    float fontSizeMin = 10, fontSizeMax = 40;
    Ui::TextAlignment alignment = Ui::TextAlignment::MiddleLeft;
    Color color{0, 0, 0, 1};
    float scale = 1;
    bool bold = false;

    // The values are matched to the fields by position, so this list must follow their declaration
    // order. The scale only reaches logical screen units here; DrawObject multiplies in the output
    // scale.
    static TextStyle Of(const Ui::Text& label) {
        return {label.fontSize, label.autoSize, label.fontSizeMin, label.fontSizeMax, label.alignment, label.color,
                std::abs(label.transform().lossyScale().y), false};
    }
    // Never below 1, so a tiny or zero scale still asks for a valid font size; 14 at scale 1.5
    // gives 21 pixels.
    int PixelSize() const { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }
};

std::string DesktopPainter::FindFont() { return FirstFile(std::begin(FontCandidates), std::end(FontCandidates)); }
std::string DesktopPainter::FindBoldFont() { return FirstFile(std::begin(BoldFontCandidates), std::end(BoldFontCandidates)); }

DesktopPainter::DesktopPainter(SDL_Renderer* renderer, const DesktopMedia* media) : renderer_(renderer), media_(media) {
    if (TTF_Init() == 0) {
        ttfStarted_ = true;
        fontPath_ = FindFont();
        boldPath_ = FindBoldFont();
        // DejaVu Sans stands in for the signs the face lacks.
        std::string dejaVu = FirstFile(std::begin(FontCandidates) + 1, std::end(FontCandidates));
        if (!dejaVu.empty() && dejaVu != fontPath_) {
            fallbackPath_ = dejaVu;
            fallbackBoldPath_ = FirstFile(std::begin(BoldFontCandidates) + 1, std::end(BoldFontCandidates));
        }
        if (fontPath_.empty()) Log::Warning("No text face (SIL Andika or DejaVu Sans) was found: labels are not drawn");
    } else {
        Log::Warning(std::string("The font library could not start: labels are not drawn (") + TTF_GetError() + ")");
    }
#if QUENDLE_HAVE_SDL2_IMAGE
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    decoder_ = std::make_unique<PictureDecoder>(OpaqueFormat());
    Assets::Store::Instance().SetPictureWatcher(this, [this](const std::string& key, const std::filesystem::path& file) {
        if (!sprites_.count(key) && IsPicture(file)) decoder_->Want(key, file);
    });
#endif
}

DesktopPainter::~DesktopPainter() {
    Assets::Store::Instance().ClearPictureWatcher(this);
    decoder_.reset();
    for (auto& [key, t] : lines_) SDL_DestroyTexture(t.texture);
    for (auto* cache : {&sprites_, &scaled_})
        for (auto& [key, t] : *cache)
            if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [radius, t] : discs_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (video_) SDL_DestroyTexture(video_);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

bool DesktopPainter::Paint(int screenWidth, int screenHeight) { return Paint(screenWidth, screenHeight, screenWidth, screenHeight); }

// Maps logical screen units to output pixels but keeps y pointing up; ToRenderer does the flip
// afterwards.
Ui::Rect DesktopPainter::Out(const Ui::Rect& r) const {
    return {offsetX_ + r.xMin * scale_, offsetY_ + r.yMin * scale_, offsetX_ + r.xMax * scale_, offsetY_ + r.yMax * scale_};
}

bool DesktopPainter::Paint(int screenWidth, int screenHeight, int outputWidth, int outputHeight) {
    ++paintCount_;
    steps_.clear();
    rects_.clear();
    vertices_.clear();
    indices_.clear();
    screenWidth_ = std::max(1, screenWidth);
    logicalHeight_ = std::max(1, screenHeight);
    screenHeight_ = outputHeight;
    // The screen fills the output as far as its shape allows, centred.
    scale_ = std::min(static_cast<float>(outputWidth) / static_cast<float>(screenWidth_),
                      static_cast<float>(outputHeight) / static_cast<float>(logicalHeight_));
    offsetX_ = (static_cast<float>(outputWidth) - static_cast<float>(screenWidth_) * scale_) / 2;
    offsetY_ = (static_cast<float>(outputHeight) - static_cast<float>(logicalHeight_) * scale_) / 2;
    Clear(background);
    Runtime* rt = Runtime::CurrentOrNull();
    if (rt) Record(*rt);
    DropUnused();
    // Drawn only when the picture differs from the one on the output (or the output changed).
    if (drawn_ && drawnWidth_ == outputWidth && drawnHeight_ == outputHeight && SameAsDrawn()) return false;
    Replay(outputWidth, outputHeight);
    std::swap(steps_, drawnSteps_);
    std::swap(rects_, drawnRects_);
    std::swap(vertices_, drawnVertices_);
    std::swap(indices_, drawnIndices_);
    drawnWidth_ = outputWidth;
    drawnHeight_ = outputHeight;
    drawn_ = true;
    ++drawCount_;
    return true;
}

void DesktopPainter::Record(Runtime& runtime) {
    Runtime* rt = &runtime;

    // Drawing order is the hit test's order read backwards: sorting layer, then the sorting
    // order of the object's canvas, then the depth-first walk (scenes in load order, the
    // persistent scene last).
    struct Entry {
        GameObject* object;
        int layer, order, depth;
    };
    std::vector<Entry> entries;
    int depth = 0;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (o.IsDestroyed() || !o.activeInHierarchy()) return;
        int index = depth++;
        if (!o.IsMarkedForDestroy())
            if (auto* canvas = Ui::CanvasOf(o)) {
                const Ui::Canvas& sorting = canvas->SortingCanvas();
                entries.push_back({&o, Ui::SortingLayers::IndexOf(sorting.sortingLayerName), sorting.sortingOrder, index});
            }
        for (auto* child : o.children()) visit(*child);
    };
    for (auto& scene : rt->LoadedScenes())
        for (auto* root : scene->GetRootGameObjects()) visit(*root);
    for (auto* root : rt->PersistentScene().GetRootGameObjects()) visit(*root);
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.depth < b.depth;
    });
    // A video lies just above the scene's backdrop, or behind everything without one.
    std::size_t videoAfter = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (Ui::OnEnabledCanvas(*entries[i].object) && IsBackdrop(*entries[i].object, screenWidth_, logicalHeight_)) {
            videoAfter = i + 1;
            break;
        }
    if (videoAfter == 0) DrawVideo();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        DrawObject(*entries[i].object);
        if (i + 1 == videoAfter) DrawVideo();
    }
}

void DesktopPainter::Step::SetColour(const SDL_Color& c) {
    r = c.r;
    g = c.g;
    b = c.b;
    a = c.a;
}

void DesktopPainter::Step::SetSource(const SDL_Rect& rect) {
    sx = rect.x;
    sy = rect.y;
    sw = rect.w;
    sh = rect.h;
}

void DesktopPainter::Step::SetTarget(const SDL_FRect& rect) {
    x = rect.x;
    y = rect.y;
    w = rect.w;
    h = rect.h;
}

void DesktopPainter::Clear(Color color) {
    Step step;
    step.kind = Step::Kind::Clear;
    step.SetColour({Channel(color.r), Channel(color.g), Channel(color.b), 255});
    steps_.push_back(step);
}

void DesktopPainter::Fill(const SDL_FRect& r, SDL_Color c) {
    Step step;
    step.kind = Step::Kind::Fill;
    step.SetColour(c);
    step.SetTarget(r);
    steps_.push_back(step);
}

void DesktopPainter::FillRects(const SDL_FRect* rects, int count, SDL_Color c) {
    Step step;
    step.kind = Step::Kind::FillRects;
    step.SetColour(c);
    step.first = rects_.size();
    step.count = static_cast<std::size_t>(count);
    rects_.insert(rects_.end(), rects, rects + count);
    steps_.push_back(step);
}

std::uint32_t DesktopPainter::OpaqueFormat() const {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    std::uint32_t format = window ? SDL_GetWindowPixelFormat(window) : static_cast<std::uint32_t>(SDL_PIXELFORMAT_UNKNOWN);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_BITSPERPIXEL(format) != 32 || SDL_ISPIXELFORMAT_ALPHA(format)) format = SDL_PIXELFORMAT_RGB888;
    return format;
}

void DesktopPainter::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, SDL_Color tint, double degrees,
                          std::uint64_t serial, bool blend) {
    Step step;
    step.kind = Step::Kind::Copy;
    step.blend = blend;
    step.texture = texture;
    step.SetColour(tint);
    if (source) {
        step.hasSource = true;
        step.SetSource(*source);
    }
    step.SetTarget(target);
    step.degrees = degrees;
    step.serial = serial;
    steps_.push_back(step);
}

void DesktopPainter::Geometry(const SDL_Vertex* vertices, int count, const int* indices, int indexCount) {
    Step step;
    step.kind = Step::Kind::Geometry;
    step.first = vertices_.size();
    step.count = static_cast<std::size_t>(count);
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    step.indexFirst = indices_.size();
    step.indexCount = indices ? static_cast<std::size_t>(indexCount) : 0;
    if (indices) indices_.insert(indices_.end(), indices, indices + indexCount);
    steps_.push_back(step);
}

void DesktopPainter::Clip(const SDL_Rect* rect) {
    Step step;
    step.kind = rect ? Step::Kind::Clip : Step::Kind::NoClip;
    if (rect) step.SetSource(*rect);
    steps_.push_back(step);
}

bool DesktopPainter::SameAsDrawn() const {
    auto sameBytes = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return steps_ == drawnSteps_ && sameBytes(rects_, drawnRects_) && sameBytes(vertices_, drawnVertices_) &&
           indices_ == drawnIndices_;
}

bool DesktopPainter::HidesOutput(const Step& step, int outputWidth, int outputHeight) {
    return step.kind == Step::Kind::Copy && !step.blend && step.a == 255 && step.degrees == 0 && !step.hasSource && step.x <= 0 &&
           step.y <= 0 && step.x + step.w >= static_cast<float>(outputWidth) && step.y + step.h >= static_cast<float>(outputHeight);
}

void DesktopPainter::Replay(int outputWidth, int outputHeight) {
    // A fill of full alpha is the same with blending or without, and the software renderer
    // writes it many times faster without.
    auto drawColour = [this](const Step& step) {
        SDL_SetRenderDrawBlendMode(renderer_, step.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, step.r, step.g, step.b, step.a);
    };
    // A see-through fill is blended straight into the pixels the renderer draws into, when they
    // are at hand in the plain 32-bit layout; what the renderer was asked to draw before is
    // drawn first.
    SDL_Surface* direct = DirectSurface();
    std::optional<SDL_Rect> clip;
    auto blendInto = [&](const SDL_FRect* rects, std::size_t count, const Step& step) {
        SDL_RenderFlush(renderer_);
        SDL_Rect bounds{0, 0, direct->w, direct->h};
        if (clip && !SDL_IntersectRect(&bounds, &*clip, &bounds)) return;
        const bool locked = SDL_MUSTLOCK(direct);
        if (locked && SDL_LockSurface(direct) != 0) return;
        for (std::size_t n = 0; n < count; ++n) {
            // Whole pixels as the renderer takes them: the corner cut down, the size at least 1.
            const SDL_Rect whole{static_cast<int>(rects[n].x), static_cast<int>(rects[n].y), std::max(static_cast<int>(rects[n].w), 1),
                                 std::max(static_cast<int>(rects[n].h), 1)};
            SDL_Rect area;
            if (!SDL_IntersectRect(&whole, &bounds, &area)) continue;
            for (int y = area.y; y < area.y + area.h; ++y)
                BlendRow(reinterpret_cast<Uint32*>(static_cast<Uint8*>(direct->pixels) + static_cast<std::ptrdiff_t>(y) * direct->pitch) + area.x,
                         area.w, SDL_Color{step.r, step.g, step.b, 255}, step.a);
        }
        if (locked) SDL_UnlockSurface(direct);
    };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        if ((step.kind == Step::Kind::Fill || step.kind == Step::Kind::FillRects) && step.a == 0) continue;
        if (direct && step.a < 255 && (step.kind == Step::Kind::Fill || step.kind == Step::Kind::FillRects)) {
            const SDL_FRect one{step.x, step.y, step.w, step.h};
            if (step.kind == Step::Kind::Fill) blendInto(&one, 1, step);
            else blendInto(rects_.data() + step.first, step.count, step);
            continue;
        }
        switch (step.kind) {
        case Step::Kind::Clear:
            SDL_RenderSetClipRect(renderer_, nullptr);
            clip.reset();
            // A scene whose opaque background covers the whole output needs no clearing under it.
            if (i + 1 < steps_.size() && HidesOutput(steps_[i + 1], outputWidth, outputHeight)) break;
            SDL_SetRenderDrawColor(renderer_, step.r, step.g, step.b, step.a);
            SDL_RenderClear(renderer_);
            break;
        case Step::Kind::Fill: {
            const SDL_FRect r{step.x, step.y, step.w, step.h};
            drawColour(step);
            SDL_RenderFillRectF(renderer_, &r);
            break;
        }
        case Step::Kind::FillRects:
            drawColour(step);
            SDL_RenderFillRectsF(renderer_, rects_.data() + step.first, static_cast<int>(step.count));
            break;
        case Step::Kind::Copy: {
            const SDL_Rect source{step.sx, step.sy, step.sw, step.sh};
            const SDL_FRect target{step.x, step.y, step.w, step.h};
            SDL_SetTextureColorMod(step.texture, step.r, step.g, step.b);
            SDL_SetTextureAlphaMod(step.texture, step.a);
            SDL_SetTextureBlendMode(step.texture, step.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            if (step.degrees == 0) SDL_RenderCopyF(renderer_, step.texture, step.hasSource ? &source : nullptr, &target);
            else SDL_RenderCopyExF(renderer_, step.texture, step.hasSource ? &source : nullptr, &target, step.degrees, nullptr, SDL_FLIP_NONE);
            break;
        }
        case Step::Kind::Geometry:
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, nullptr, vertices_.data() + step.first, static_cast<int>(step.count),
                               step.indexCount ? indices_.data() + step.indexFirst : nullptr, static_cast<int>(step.indexCount));
            break;
        case Step::Kind::Clip: {
            const SDL_Rect r{step.sx, step.sy, step.sw, step.sh};
            SDL_RenderSetClipRect(renderer_, &r);
            clip = r;
            break;
        }
        case Step::Kind::NoClip:
            SDL_RenderSetClipRect(renderer_, nullptr);
            clip.reset();
            break;
        }
    }
}

void DesktopPainter::DrawVideo() {
    const VideoPicture* picture = media_ ? media_->Picture() : nullptr;
    if (!picture || picture->width <= 0 || picture->height <= 0) return;
    if (!video_ || videoWidth_ != picture->width || videoHeight_ != picture->height) {
        if (video_) SDL_DestroyTexture(video_);
        // The picture is turned into the window's own pixel format here, so that scaling it to
        // the screen is one pass: a texture of another format (the renderer's YUV textures
        // among them) would be scaled through pictures of the screen's size, made anew for
        // every frame of the video.
        videoFormat_ = OpaqueFormat();
        video_ = SDL_CreateTexture(renderer_, videoFormat_, SDL_TEXTUREACCESS_STREAMING, picture->width, picture->height);
        videoWidth_ = picture->width;
        videoHeight_ = picture->height;
        videoSerial_ = 0;
        if (!video_) return;
    }
    if (videoSerial_ != picture->serial) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(video_, nullptr, &pixels, &pitch) == 0) {
            // The decoder's planes lie one after the other, as the IYUV layout has them.
            SDL_ConvertPixels(picture->width, picture->height, SDL_PIXELFORMAT_IYUV, picture->yuv->data(), picture->width, videoFormat_,
                              pixels, pitch);
            SDL_UnlockTexture(video_);
        }
        videoSerial_ = picture->serial;
    }
    SDL_FRect all = ToRenderer(Out({0, 0, static_cast<float>(screenWidth_), static_cast<float>(logicalHeight_)}), screenHeight_);
    Fill(all, SDL_Color{0, 0, 0, 255});
    float scale = std::min(all.w / static_cast<float>(picture->width), all.h / static_cast<float>(picture->height));
    float vw = static_cast<float>(picture->width) * scale, vh = static_cast<float>(picture->height) * scale;
    SDL_FRect target{all.x + (all.w - vw) / 2, all.y + (all.h - vh) / 2, vw, vh};
    Copy(video_, nullptr, target, SDL_Color{255, 255, 255, 255}, 0, videoSerial_, false);
}

void DesktopPainter::DrawObject(GameObject& object) {
    if (!Ui::OnEnabledCanvas(object)) return;
    float alpha = Ui::EffectiveAlpha(object);
    if (alpha <= 0) return;
    Ui::Rect rect = Out(Ui::WorldRect(object.transform()));
    // Under a rect mask, only what lies inside it is drawn.
    auto clip = Ui::ClipRect(object);
    if (clip) {
        Ui::Rect area = Out(*clip);
        if (area.width() <= 0 || area.height() <= 0) return;
        SDL_Rect pixels{static_cast<int>(std::lround(area.xMin)),
                        static_cast<int>(std::lround(static_cast<float>(screenHeight_) - area.yMax)),
                        static_cast<int>(std::lround(area.width())), static_cast<int>(std::lround(area.height()))};
        Clip(&pixels);
    }
    for (auto& component : object.components()) {
        if (auto* image = dynamic_cast<Ui::Image*>(component.get())) {
            if (image->isActiveAndEnabled()) DrawImage(*image, rect, alpha);
        } else if (auto* label = dynamic_cast<Ui::Text*>(component.get())) {
            if (!label->isActiveAndEnabled()) continue;
            const Ui::InputField* field = FieldOfLabel(object, *label);
            Ui::Rect inner = rect;
            float labelAlpha = alpha;
            TextStyle style = TextStyle::Of(*label);
            style.scale *= scale_;
            if (const GameObject* control = ControlOf(object)) {
                // A control's label reads large: fitted to the control, up to almost half its
                // height (at most a large heading's size).
                Ui::Rect box = Out(Ui::WorldRect(control->transform()));
                float large = std::min(0.45f * box.height() / std::max(style.scale, 1e-3f), 64.0f);
                style.autoSize = true;
                style.fontSizeMin = std::min(style.fontSize, large);
                style.fontSizeMax = std::max(style.fontSize, large);
                style.bold = control->GetComponent<Ui::Button>() != nullptr;
            }
            if (field) {
                float pad = 16 * std::abs(object.transform().lossyScale().x) * scale_;
                inner.xMin += pad;
                inner.xMax -= pad;
                // A hint reads as a hint: the placeholder is drawn faded.
                if (field->placeholder.Get() == label) labelAlpha *= 0.5f;
            }
            if (IsBlack(style.color)) style.color = {Palette::Ink.r, Palette::Ink.g, Palette::Ink.b, style.color.a};
            DrawText(style, label->text(), inner, labelAlpha);
            if (field && field->textComponent.Get() == label && field->isFocused()) DrawCaret(style, label->text(), inner, alpha);
        } else if (auto* line = dynamic_cast<Ui::Polyline*>(component.get())) {
            if (line->isActiveAndEnabled())
                for (std::size_t i = 0; i < line->paths.size(); ++i)
                    DrawStroke(line->WorldPath(i), line->WorldWidth(), line->color, alpha);
        } else if (auto* trail = dynamic_cast<Ui::Trail*>(component.get())) {
            if (trail->isActiveAndEnabled()) DrawStroke(trail->Positions(), trail->WorldWidth(), trail->color, alpha);
        } else if (auto* field = dynamic_cast<Ui::InputField*>(component.get())) {
            // A field wired to no label shows its text itself, in the default style.
            if (field->isActiveAndEnabled() && !field->textComponent.Get()) {
                TextStyle style;
                style.scale = std::abs(object.transform().lossyScale().y) * scale_;
                style.color = Palette::Ink;
                DrawText(style, field->displayText(), rect, alpha);
            }
        }
    }
    if (clip) Clip(nullptr);
}

void DesktopPainter::DrawImage(const Ui::Image& image, const Ui::Rect& rect, float alpha) {
    if (image.color.a * alpha <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
    SDL_FRect target = ToRenderer(rect, screenHeight_);
    const GameObject& o = image.gameObject();
    // An animator whose state has drawn frames shows the current one in place of the picture.
    if (auto* animator = o.GetComponent<Animator>(); animator && animator->isActiveAndEnabled()) {
        std::string frame = animator->currentFrame();
        if (const CachedTexture* picture = frame.empty() ? nullptr : SpriteTexture(frame)) {
            DrawPicture(image, frame, *picture, target, alpha);
            return;
        }
    }
    if (const CachedTexture* picture = image.HasSprite() ? SpriteTexture(image.spriteKey()) : nullptr) {
        DrawPicture(image, image.spriteKey(), *picture, target, alpha);
        return;
    }
    float unit = std::max(0.25f, std::abs(o.transform().lossyScale().y) * scale_);  // pixels per canvas unit
    float radius = std::min({target.w, target.h}) * 0.25f;
    radius = std::min(radius, 40 * unit);
    bool own = IsWhite(image.color);  // the scene left the colour to the look
    auto tinted = [&](Color c) { return own ? Color{c.r, c.g, c.b, image.color.a} : image.color; };
    SDL_FRect shadow{target.x, target.y + 6 * unit, target.w, target.h};
    switch (RoleOf(image, rect, static_cast<int>(static_cast<float>(screenWidth_) * scale_),
                   static_cast<int>(static_cast<float>(logicalHeight_) * scale_))) {
    case Role::Backdrop:
        if (own) DrawGradient(target, Palette::SkyTop, Palette::SandBottom, alpha * image.color.a);
        else DrawRounded(target, 0, image.color, alpha);
        break;
    case Role::Button: {
        auto* button = o.GetComponent<Ui::Button>();
        Color fill = button && !button->interactable ? Color{Palette::ButtonOff.r, Palette::ButtonOff.g, Palette::ButtonOff.b, image.color.a}
                                                     : tinted(Palette::Button);
        DrawRounded(shadow, radius, Palette::Shadow, alpha);
        DrawRounded(target, radius, fill, alpha);
        break;
    }
    case Role::Field: {
        auto* field = o.GetComponent<Ui::InputField>();
        float edge = (field && field->isFocused() ? 5 : 3) * unit;
        DrawRounded(target, radius, Palette::FieldEdge, alpha);
        SDL_FRect inner{target.x + edge, target.y + edge, target.w - 2 * edge, target.h - 2 * edge};
        DrawRounded(inner, std::max(0.0f, radius - edge), tinted(Palette::Field), alpha);
        break;
    }
    case Role::Slider: {
        auto* slider = o.GetComponent<Ui::Slider>();
        float pill = target.h / 2;
        DrawRounded(target, pill, tinted(Palette::Track), alpha);
        float share = slider ? std::clamp(slider->normalizedValue(), 0.0f, 1.0f) : 0;
        if (share > 0) {
            SDL_FRect filled{target.x, target.y, std::max(target.h, target.w * share), target.h};
            DrawRounded(filled, pill, Palette::Fill, alpha);
        }
        break;
    }
    case Role::Spinner:
        // On a card of its own, so it reads over whatever lies behind.
        DrawRounded(shadow, radius, Palette::Shadow, alpha);
        DrawRounded(target, radius, Palette::Panel, alpha * image.color.a);
        DrawSpinner(target, o.transform().rotationZ(), alpha * image.color.a);
        break;
    case Role::Panel:
        if (own) DrawRounded(shadow, radius, Palette::Shadow, alpha);
        DrawRounded(target, radius, tinted(Palette::Panel), alpha);
        break;
    }
}

void DesktopPainter::DrawPicture(const Ui::Image& image, const std::string& key, const CachedTexture& picture, const SDL_FRect& box, float alpha) {
    SDL_FRect target = box;
    if (picture.width > 0 && picture.height > 0) {
        float scale = std::min(box.w / static_cast<float>(picture.width), box.h / static_cast<float>(picture.height));
        float w = static_cast<float>(picture.width) * scale, h = static_cast<float>(picture.height) * scale;
        target = {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
    }
    // The scene turns counter-clockwise with y up; the renderer clockwise with y down.
    double degrees = -static_cast<double>(image.transform().rotationZ());
    const SDL_Color tint{Channel(image.color.r), Channel(image.color.g), Channel(image.color.b), Channel(image.color.a * alpha)};
    const bool opaque = picture.opaque && tint.a == 255 && degrees == 0;
    // A picture that stays on screen at another size than its own (or, opaque, in a tint) is
    // scaled once and kept at the size it is drawn, so that each paint only copies it: the
    // software renderer scales (and tints) a picture anew at every copy, a blended one through
    // scratch pictures, which costs up to milliseconds a paint for a scene's background.
    const int w = static_cast<int>(std::lround(target.w)), h = static_cast<int>(std::lround(target.h));
    const bool tinted = opaque && (tint.r != 255 || tint.g != 255 || tint.b != 255);
    const bool scaled = w != picture.width || h != picture.height;
    if (degrees == 0 && w > 0 && h > 0 && (scaled || tinted)) {
        if (const CachedTexture* copy = ScaledTexture(key, picture, w, h, opaque, tint)) {
            const SDL_Color rest = opaque ? SDL_Color{255, 255, 255, 255} : tint;  // an opaque copy holds its tint
            Copy(copy->texture, nullptr, SDL_FRect{std::round(target.x), std::round(target.y), static_cast<float>(w), static_cast<float>(h)},
                 rest, 0, 0, !opaque);
            return;
        }
        // Until then, a small opaque picture both tinted and scaled is tinted at its own size
        // at once: the renderer tints a scaled copy through a scratch picture of the full size.
        constexpr long SmallPicture = 960L * 540L;
        if (tinted && scaled && static_cast<long>(picture.width) * picture.height <= SmallPicture)
            if (const CachedTexture* own = ScaledTexture(key, picture, picture.width, picture.height, opaque, tint, true)) {
                Copy(own->texture, nullptr, target, SDL_Color{255, 255, 255, 255}, 0, 0, false);
                return;
            }
    }
    Copy(picture.texture, nullptr, target, tint, degrees, 0, !opaque);
}

const DesktopPainter::CachedTexture* DesktopPainter::ScaledTexture(const std::string& key, const CachedTexture& picture, int width,
                                                                   int height, bool opaque, SDL_Color tint, bool atOnce) {
    // A picture that changes size from paint to paint (a bubble as it grows) is not worth a
    // copy at each size, nor one shown only for a moment (the splash picture before its film)
    // the memory of a screen-sized copy: the copy is made once the picture has been drawn at
    // one size twice in a row.
    const int framesBeforeScaling = atOnce ? 1 : 2;
    std::string name = key + '\x1f' + std::to_string(width) + 'x' + std::to_string(height);
    if (opaque) name += '\x1f' + std::to_string((tint.r << 16) | (tint.g << 8) | tint.b);
    auto it = scaled_.find(name);
    if (it == scaled_.end()) it = scaled_.emplace(std::move(name), CachedTexture{}).first;
    CachedTexture& t = it->second;
    // Frames in a row that drew the picture at this size (kept in `width` until it is made);
    // the same picture twice in a paint counts once.
    if (!t.texture) {
        if (t.usedInPaint != paintCount_) t.width = t.usedInPaint == paintCount_ - 1 ? t.width + 1 : 1;
        t.usedInPaint = paintCount_;
        if (t.width < framesBeforeScaling || t.height < 0) return nullptr;
        t.width = 0;
        // Drawn once through the renderer into a picture of that size: the loaded picture is
        // scaled as every paint would scale it, and an opaque one takes its tint for good. The
        // software renderer tints a scaled copy through a scratch picture of the full size, so
        // an opaque picture to be both is tinted at its own size first, then scaled.
        const std::uint32_t format = opaque ? OpaqueFormat() : static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888);
        const bool tinted = opaque && (tint.r != 255 || tint.g != 255 || tint.b != 255);
        const bool scaled = width != picture.width || height != picture.height;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        // Draws `from` whole into a new picture of the size, in the colour given; none on failure.
        auto drawInto = [&](SDL_Texture* from, int w, int h, SDL_Color colour) -> SDL_Texture* {
            SDL_Texture* into = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
            bool drawn = into && SDL_SetRenderTarget(renderer_, into) == 0;
            if (drawn) {
                // An opaque picture covers its copy whole: nothing to clear under it.
                if (!opaque) {
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
                    SDL_RenderClear(renderer_);
                }
                SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
                SDL_SetTextureAlphaMod(from, 255);
                SDL_SetTextureColorMod(from, colour.r, colour.g, colour.b);
                drawn = SDL_RenderCopy(renderer_, from, nullptr, nullptr) == 0;
                SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
                SDL_SetRenderTarget(renderer_, previous);
            }
            if (!drawn && into) {
                SDL_DestroyTexture(into);
                into = nullptr;
            }
            return into;
        };
        const SDL_Color white{255, 255, 255, 255};
        if (tinted && scaled) {
            if (SDL_Texture* own = drawInto(picture.texture, picture.width, picture.height, tint)) {
                SDL_SetTextureScaleMode(own, SDL_ScaleModeLinear);
                t.texture = drawInto(own, width, height, white);
                SDL_DestroyTexture(own);
            }
        } else {
            t.texture = drawInto(picture.texture, width, height, opaque ? tint : white);
        }
        const bool made = t.texture != nullptr;
        if (made) {
            SDL_SetTextureBlendMode(t.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            t.width = width;
            t.height = height;
            t.opaque = opaque;
        } else {
            // A picture that cannot be scaled is not tried again.
            t.height = -1;
        }
        return t.texture ? &t : nullptr;
    }
    t.usedInPaint = paintCount_;
    return &t;
}

SDL_Texture* DesktopPainter::Disc(int radius) {
    // Made at the radius it is drawn, so that corners and dots are copied, never scaled (the
    // software renderer scales a blended picture through scratch pictures, for every copy).
    radius = std::clamp(radius, 1, 512);
    auto found = discs_.find(radius);
    if (found != discs_.end()) {
        found->second.usedInPaint = paintCount_;
        return found->second.texture;
    }
    const int size = 2 * radius;
    CachedTexture disc;
    disc.usedInPaint = paintCount_;
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32)) {
        SDL_LockSurface(surface);
        const float r = static_cast<float>(radius);
        for (int y = 0; y < size; ++y) {
            auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
            for (int x = 0; x < size; ++x) {
                float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
                std::uint8_t* p = row + x * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = Channel(std::clamp(r - d + 0.5f, 0.0f, 1.0f));  // a smooth edge
            }
        }
        SDL_UnlockSurface(surface);
        disc.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (disc.texture) SDL_SetTextureBlendMode(disc.texture, SDL_BLENDMODE_BLEND);
        disc.width = disc.height = size;
    }
    return discs_.emplace(radius, disc).first->second.texture;
}

void DesktopPainter::DrawRounded(const SDL_FRect& r, float radius, Color color, float alpha) {
    if (r.w <= 0 || r.h <= 0) return;
    SDL_Color c = ToSdl(color, alpha);
    if (c.a == 0) return;
    // On whole pixels, so the corners and the body meet without a seam.
    float x0 = std::round(r.x), y0 = std::round(r.y), x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
    const SDL_FRect whole{x0, y0, x1 - x0, y1 - y0};
    if (whole.w <= 0 || whole.h <= 0) return;
    radius = std::floor(std::min({radius, whole.w / 2, whole.h / 2}));
    SDL_Texture* disc = radius >= 2 ? Disc(static_cast<int>(radius)) : nullptr;
    if (!disc) {
        Fill(whole, c);
        return;
    }
    const int half = static_cast<int>(radius);
    const SDL_Rect quarter[4] = {{0, 0, half, half}, {half, 0, half, half}, {0, half, half, half}, {half, half, half, half}};
    const SDL_FRect corner[4] = {{whole.x, whole.y, radius, radius},
                                 {whole.x + whole.w - radius, whole.y, radius, radius},
                                 {whole.x, whole.y + whole.h - radius, radius, radius},
                                 {whole.x + whole.w - radius, whole.y + whole.h - radius, radius, radius}};
    for (int i = 0; i < 4; ++i) Copy(disc, &quarter[i], corner[i], c);
    const SDL_FRect body[3] = {{whole.x + radius, whole.y, whole.w - 2 * radius, radius},
                               {whole.x, whole.y + radius, whole.w, whole.h - 2 * radius},
                               {whole.x + radius, whole.y + whole.h - radius, whole.w - 2 * radius, radius}};
    FillRects(body, 3, c);
}

void DesktopPainter::DrawStroke(const std::vector<Vector2>& points, float width, Color color, float alpha) {
    SDL_Color c = ToSdl(color, alpha);
    if (points.empty() || c.a == 0 || width <= 0) return;
    const float half = width * scale_ / 2;
    const int radius = std::max(1, static_cast<int>(std::lround(half)));
    SDL_Texture* disc = Disc(radius);
    auto out = [this](Vector2 p) {
        return SDL_FPoint{offsetX_ + p.x * scale_, static_cast<float>(screenHeight_) - (offsetY_ + p.y * scale_)};
    };
    // Round joins and ends: a disc at every point, a band between each pair.
    if (disc) {
        for (Vector2 p : points) {
            SDL_FPoint q = out(p);
            const SDL_FRect dot{std::round(q.x) - static_cast<float>(radius), std::round(q.y) - static_cast<float>(radius),
                                static_cast<float>(2 * radius), static_cast<float>(2 * radius)};
            Copy(disc, nullptr, dot, c);
        }
    }
    std::vector<SDL_Vertex> band;
    band.reserve(points.size() * 6);
    for (std::size_t i = 1; i < points.size(); ++i) {
        SDL_FPoint a = out(points[i - 1]), b = out(points[i]);
        float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        if (length <= 0) continue;
        float nx = -dy / length * half, ny = dx / length * half;
        const SDL_FPoint corner[4] = {{a.x + nx, a.y + ny}, {a.x - nx, a.y - ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}};
        for (int k : {0, 1, 2, 2, 1, 3}) band.push_back({corner[k], c, {0, 0}});
    }
    if (!band.empty()) Geometry(band.data(), static_cast<int>(band.size()), nullptr, 0);
}

void DesktopPainter::DrawGradient(const SDL_FRect& r, Color top, Color bottom, float alpha) {
    // Bands of whole rows, each in its own colour: drawn in place, where a shaded triangle
    // would make the software renderer allocate a picture the size of the screen for each.
    // One band for each step of the channel that changes most: more would show nothing more,
    // as each band's colour is whole steps (and each band costs a call).
    const float y0 = std::round(r.y), y1 = std::round(r.y + r.h), x0 = std::round(r.x), x1 = std::round(r.x + r.w);
    const int rows = static_cast<int>(y1 - y0);
    if (rows <= 0 || x1 <= x0) return;
    const float change = std::max({std::abs(bottom.r - top.r), std::abs(bottom.g - top.g), std::abs(bottom.b - top.b), std::abs(bottom.a - top.a)});
    const int bands = std::clamp(static_cast<int>(std::ceil(change * 255)) + 1, 1, std::min(rows, 256));
    float from = y0;
    for (int i = 0; i < bands; ++i) {
        const float to = i + 1 == bands ? y1 : std::round(y0 + static_cast<float>(rows) * static_cast<float>(i + 1) / static_cast<float>(bands));
        if (to <= from) continue;
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
        const Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                      top.a + (bottom.a - top.a) * t};
        Fill(SDL_FRect{x0, from, x1 - x0, to - from}, ToSdl(c, alpha));
        from = to;
    }
}

void DesktopPainter::DrawSpinner(const SDL_FRect& r, float degrees, float alpha) {
    constexpr int Dots = 8;
    // Sized by the shorter side, so the ring stays round in an oblong box: at 100 pixels the
    // ring's radius is 32 and each dot's is 7.5.
    float size = std::min(r.w, r.h);
    float ring = size * 0.32f, dot = size * 0.075f;
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    for (int i = 0; i < Dots; ++i) {
        // The dots fade behind the leading one, so the ring is seen to turn.
        double angle = (static_cast<double>(degrees) - 360.0 / Dots * i) * std::numbers::pi / 180.0;
        // Subtracting the sine makes growing angles turn counter-clockwise in y-down space. Each
        // dot sits 45 degrees behind the one before it.
        float x = cx + ring * static_cast<float>(std::cos(angle)), y = cy - ring * static_cast<float>(std::sin(angle));
        // Falls from 1 at the leading dot to 0.575 at the fifth and about 0.26 at the last, so
        // none disappears entirely.
        float fade = 1.0f - static_cast<float>(i) / Dots * 0.85f;
        DrawRounded({x - dot, y - dot, 2 * dot, 2 * dot}, dot, Palette::Spinner, alpha * fade);
    }
}

int DesktopPainter::FittedSize(const TextStyle& style, const std::string& text, const Ui::Rect& rect) {
    int size = style.PixelSize();
    if (!style.autoSize) return size;
    int largest = std::max(1, static_cast<int>(std::lround(style.fontSizeMax * style.scale)));
    int smallest = std::clamp(static_cast<int>(std::lround(style.fontSizeMin * style.scale)), 1, largest);
    // The sizes tried, largest first, in steps that keep the list short for big labels; the
    // largest that fits is found by halving the list (a label that fits at a size fits at every
    // smaller one), so a long label is measured a few times instead of once per size.
    std::vector<int> sizes;
    for (int s = largest; s > smallest; s -= std::max(1, s / 24)) sizes.push_back(s);
    std::size_t low = 0, high = sizes.size();  // sizes before `low` do not fit; from `high` on they do
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        TTF_Font* f = Font(sizes[middle], style.bold);
        if (f && Fits(f, text, rect)) high = middle;
        else low = middle + 1;
    }
    return low < sizes.size() ? sizes[low] : smallest;
}

void DesktopPainter::DrawText(const TextStyle& style, const std::string& text, const Ui::Rect& rect, float alpha) {
    float a = style.color.a * alpha;
    if (a <= 0 || text.empty() || fontPath_.empty()) return;
    // Fitting and wrapping measure the text many times over: done once for a label's text,
    // style and size, and kept while the label is drawn.
    std::string key = text;
    key += '\x1f';
    for (float v : {style.fontSize * style.scale, style.fontSizeMin * style.scale, style.fontSizeMax * style.scale, rect.width(), rect.height()})
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    key += style.autoSize ? 'a' : 'f';
    key += style.bold ? 'b' : 'r';
    auto cached = layouts_.find(key);
    if (cached == layouts_.end()) {
        Layout layout;
        layout.size = FittedSize(style, text, rect);
        if (TTF_Font* f = Font(layout.size, style.bold)) layout.lines = WrapLines(f, text, static_cast<int>(rect.width()));
        cached = layouts_.emplace(std::move(key), std::move(layout)).first;
    }
    cached->second.usedInPaint = paintCount_;
    const int size = cached->second.size;
    const std::vector<std::string>& lines = cached->second.lines;
    TTF_Font* font = Font(size, style.bold);
    if (!font) return;
    int skip = TTF_FontLineSkip(font);
    float total = static_cast<float>(skip) * static_cast<float>(lines.size());
    float top = static_cast<float>(screenHeight_) - rect.yMax;
    int row = static_cast<int>(style.alignment) / 3, column = static_cast<int>(style.alignment) % 3;
    if (row == 1) top += (rect.height() - total) / 2;
    if (row == 2) top += rect.height() - total;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CachedTexture* line = LineTexture(lines[i], size, style.bold);
        if (!line) continue;
        float w = static_cast<float>(line->width);
        float x = column == 0 ? rect.xMin : column == 1 ? rect.xMin + (rect.width() - w) / 2 : rect.xMax - w;
        SDL_FRect target{x, top + static_cast<float>(skip) * static_cast<float>(i), w, static_cast<float>(line->height)};
        Copy(line->texture, nullptr, target, SDL_Color{Channel(style.color.r), Channel(style.color.g), Channel(style.color.b), Channel(a)});
    }
}

void DesktopPainter::DrawCaret(const TextStyle& style, const std::string& text, const Ui::Rect& rect, float alpha) {
    if (fontPath_.empty()) return;
    // Blinks once a second on the player's unscaled time.
    if (std::fmod(Runtime::Current().unscaledTime(), 1.0) >= 0.5) return;
    int size = FittedSize(style, text.empty() ? std::string("M") : text, rect);
    TTF_Font* font = Font(size, style.bold);
    if (!font) return;
    auto lines = WrapLines(font, text, static_cast<int>(rect.width()));
    int w = 0, h = 0;
    TTF_SizeUTF8(font, lines.back().c_str(), &w, &h);
    float height = static_cast<float>(TTF_FontHeight(font));
    float x = rect.xMin + static_cast<float>(w) + 1;
    float top = static_cast<float>(screenHeight_) - rect.yMax + (rect.height() - height) / 2;
    SDL_FRect caret{x, top, std::max(2.0f, style.scale * 3), height};
    Fill(caret, SDL_Color{Channel(style.color.r), Channel(style.color.g), Channel(style.color.b), Channel(style.color.a * alpha)});
}

TTF_Font* DesktopPainter::Font(int pixelSize, bool bold, bool fallback) {
    if (fontPath_.empty() || (fallback && fallbackPath_.empty())) return nullptr;
    const std::string& boldFace = fallback ? fallbackBoldPath_ : boldPath_;
    // Settled before the lookup, so a missing bold face shares the regular font's cache entry
    // instead of opening the file a second time.
    if (bold && boldFace.empty()) bold = false;
    auto it = fonts_.find({pixelSize, bold, fallback});
    if (it != fonts_.end()) return it->second;
    const std::string& path = bold ? boldFace : fallback ? fallbackPath_ : fontPath_;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        // The message is built before the path is cleared, since path may refer to that very
        // string. Clearing it makes later calls return at the top, so the warning does not repeat
        // every frame.
        Log::Warning(std::string("The font ") + path + " could not be opened: " +
                     (fallback ? "signs the face lacks are not drawn (" : "labels are not drawn (") + TTF_GetError() + ")");
        (fallback ? fallbackPath_ : fontPath_).clear();
        return nullptr;
    }
    // Every size that FittedSize tries ends up here and stays open until the destructor, so later
    // searches need not reopen the file.
    fonts_[{pixelSize, bold, fallback}] = font;
    return font;
}

const DesktopPainter::CachedTexture* DesktopPainter::LineTexture(const std::string& line, int pixelSize, bool bold) {
    if (line.empty()) return nullptr;
    // Size and weight are part of the key because the same words look different in each; bold "OK"
    // at 18 is stored as 18b, the separator, then OK.
    std::string key = std::to_string(pixelSize) + (bold ? 'b' : 'r') + '\x1f' + line;
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        TTF_Font* font = Font(pixelSize, bold);
        if (!font) return nullptr;
        // The face is swapped for the whole line, and only if the other one covers all of it;
        // otherwise the main face draws the line and its missing signs.
        if (!Covers(font, line))
            if (TTF_Font* other = Font(pixelSize, bold, true); other && Covers(other, line)) font = other;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return nullptr;
        CachedTexture t;
        t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        t.width = surface->w;
        t.height = surface->h;
        SDL_FreeSurface(surface);
        if (!t.texture) return nullptr;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        it = lines_.emplace(std::move(key), t).first;
    }
    // Stamped on every request, also on a cache hit; without it DropUnused would throw out lines
    // that are still on screen.
    it->second.usedInPaint = paintCount_;
    return &it->second;
}

const DesktopPainter::CachedTexture* DesktopPainter::SpriteTexture(const std::string& key) {
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        CachedTexture t;
#if QUENDLE_HAVE_SDL2_IMAGE
        std::filesystem::path path = Assets::Store::Instance().PathOf(key);
        std::error_code ec;
        PictureDecoder::Decoded decoded;
        if (decoder_ && decoder_->Take(key, decoded)) {
            // Decoded already, or being decoded, since its load was asked for.
        } else if (IsPicture(path) && std::filesystem::is_regular_file(path, ec)) {
            if (SDL_Surface* loaded = IMG_Load(path.string().c_str())) {
                decoded.surface = Prepared(loaded, OpaqueFormat(), decoded.opaque, decoded.format);
                if (decoded.surface != loaded) SDL_FreeSurface(loaded);
            }
        }
        if (SDL_Surface* surface = decoded.surface) {
            t.texture = SDL_CreateTexture(renderer_, decoded.format, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
            if (t.texture && SDL_UpdateTexture(t.texture, nullptr, surface->pixels, surface->pitch) != 0) {
                SDL_DestroyTexture(t.texture);
                t.texture = nullptr;
            }
            if (t.texture) {
                SDL_QueryTexture(t.texture, nullptr, nullptr, &t.width, &t.height);
                SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
                t.opaque = decoded.opaque;
            }
        }
        PictureDecoder::Free(decoded);
#endif
        it = sprites_.emplace(key, t).first;
    }
    it->second.usedInPaint = paintCount_;
    return it->second.texture ? &it->second : nullptr;
}

void DesktopPainter::DropUnused() {
    for (auto it = discs_.begin(); it != discs_.end();) {
        if (paintCount_ - it->second.usedInPaint > KeepUnusedPaints) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = discs_.erase(it);
        } else {
            ++it;
        }
    }
    // A copy at a drawn size goes a few paints after it was last drawn (it outlives a scene
    // opened again with the same background, whose picture arrives a frame or two later): a
    // picture that grows or shrinks slowly leaves few behind of the sizes it stayed at.
    constexpr std::int64_t KeepUnusedCopies = 3;
    for (auto* cache : {&lines_, &sprites_, &scaled_})
        for (auto it = cache->begin(); it != cache->end();) {
            if (paintCount_ - it->second.usedInPaint > (cache == &scaled_ ? KeepUnusedCopies : KeepUnusedPaints)) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = cache->erase(it);
            } else {
                ++it;
            }
        }
    std::erase_if(layouts_, [this](const auto& entry) { return paintCount_ - entry.second.usedInPaint > KeepUnusedPaints; });
}

OffscreenPainter::OffscreenPainter(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_) painter_ = std::make_unique<DesktopPainter>(renderer_);
    if (painter_) painter_->DrawsInto(surface_);
}

OffscreenPainter::~OffscreenPainter() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* DesktopPainter::DirectSurface() const {
    if (SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Surface* surface = drawsInto_;
    if (!surface)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) surface = SDL_GetWindowSurface(window);
    // Only pixels laid out 0x00RRGGBB, as BlendRow writes them, and drawn at their own scale.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0)
        return nullptr;
    return surface;
}

void DesktopPainter::FinishDecoding() {
    if (decoder_) decoder_->Finish();
}

double DesktopPainter::LongestDecodeMicroseconds() const {
    return decoder_ ? decoder_->longestMicroseconds() : 0;
}

void OffscreenPainter::PaintAll() {
    if (!painter_) return;
    painter_->Invalidate();
    painter_->Paint(width_, height_);
}

}  // namespace Engine
