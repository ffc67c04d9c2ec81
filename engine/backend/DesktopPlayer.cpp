#define SDL_MAIN_HANDLED
#include "engine/backend/DesktopPlayer.h"

#include <SDL.h>
#if QUENDLE_HAVE_SDL2_IMAGE
#include <SDL_image.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/backend/DesktopPainter.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

namespace {

constexpr std::int64_t FrameNs = 16'666'667;  // 60 Hz
// A screen that has not changed for this many frames rests: frames come at most RestNs apart,
// and any input wakes it at once. Timed waits of the scenes end at most that much late; the
// moment anything on the screen changes or moves, frames come at 60 Hz again.
constexpr std::int64_t StillFramesBeforeRest = 30;
constexpr std::int64_t RestNs = 100'000'000;

// Compares from the back, ignoring case, so "A.PNG" ends with ".png". The size check comes first
// because the walk over tail would otherwise run past the start of s. Its caller is compiled in
// only with SDL_image.
[[maybe_unused]] bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), s.rbegin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char can hold for
               // non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The leak checker of sanitizer builds: the session bus connection that SDL opens once for the
// whole process is the system library's, kept until exit by design.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

// A point outside the picture gives opaque black instead of reading past the buffer.
Color DesktopPicture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 1};
    // Rows are packed without gaps, four bytes a pixel: at width 10, pixel (3, 2) starts at byte
    // (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Stops at the first step that fails and leaves the reason in error_; the destructor checks each
// part before releasing it, so a half-built player can be destroyed.
DesktopPlayer::DesktopPlayer(HeadlessPlayer& player, DesktopConfig config) : player_(player), config_(std::move(config)) {
    // Ctrl+C in the terminal becomes a window close, so the program ends through its usual path.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("the video system could not start: ") + SDL_GetError();
        return;
    }
    // SDL counts subsystem starts, so the destructor may only undo a start that succeeded here.
    videoStarted_ = true;
    // Software drawing into the window's own surface: no GL renderer, and none behind the
    // window surface either.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    DeviceState& device = player_.runtime().device();
    // At least 1, because UpdateScale divides by both sizes.
    logicalWidth_ = std::max(1, device.screenWidth);
    logicalHeight_ = std::max(1, device.screenHeight);

    // A screen larger than the display is shown scaled down, keeping its shape.
    int width = logicalWidth_, height = logicalHeight_;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 && (width > usable.w || height > usable.h)) {
        // The smaller ratio keeps the shape: a 1000 x 2000 screen on a usable 1920 x 1000 takes
        // min(1.824, 0.45), giving a 450 x 900 window.
        double scale = std::min(0.95 * usable.w / width, 0.9 * usable.h / height);
        width = std::max(1, static_cast<int>(std::lround(width * scale)));
        height = std::max(1, static_cast<int>(std::lround(height * scale)));
    }
    // SDL reads this hint when a texture is created, so it is set before the painter can make any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_RESIZABLE | (config_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error_ = std::string("the window could not be made: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | (config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    // A renderer with vsync may be refused, so a plain software one is tried before giving up.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("the window has no renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return;
    }
    // RunFrame handles events before it draws, so the first click already needs a valid scale and
    // offsets.
    UpdateScale();
    media_ = std::make_shared<DesktopMedia>(config_.media);
    // Read before it is replaced, so the destructor can put it back.
    previousMedia_ = Media::InstalledBackend();
    Media::SetBackend(media_);
    painter_ = std::make_unique<DesktopPainter>(renderer_, media_.get());
    SDL_StartTextInput();

    // From here on the player's clock follows the real one: today's date, real frame lengths.
    VirtualClock& clock = player_.clock();
    // Time the clock has already run is taken off the epoch: after 5 seconds of running, at
    // 12:00:00, the epoch becomes 11:59:55, and the two add up to now.
    clock.SetEpoch(realClock_.UtcNow() + TimeSpan(-TimeSpan::FromNanoseconds(clock.MonotonicNanoseconds()).Ticks()));
}

// The order matters: the painter borrows the renderer and the media, so it goes first, and the
// renderer goes before its window.
DesktopPlayer::~DesktopPlayer() {
    painter_.reset();
    if (media_) {
        Media::SetBackend(previousMedia_);
        media_.reset();
    }
    if (window_) SDL_StopTextInput();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last user of SDL also lets go of what SDL_Init set up besides (the bus connection).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

void DesktopPlayer::RunFrame() {
    if (!IsOpen() || closed_) return;
    std::int64_t begin = realClock_.MonotonicNanoseconds();
    std::int64_t length = lastFrameNs_ < 0 ? FrameNs : std::max<std::int64_t>(begin - lastFrameNs_, 0);
    lastFrameNs_ = begin;

    HandleEvents();
    player_.clock().Advance(length);
    player_.runtime().Step(static_cast<double>(length) / 1e9);
    media_->Update();
    ++framesRun_;
    // A still screen is not drawn again: the window keeps showing the last picture.
    if (Draw()) {
        SDL_RenderPresent(renderer_);
        stillFrames_ = 0;
    } else {
        ++stillFrames_;
    }

    if (config_.paceFrames) {
        std::int64_t spent = realClock_.MonotonicNanoseconds() - begin;
        if (stillFrames_ >= StillFramesBeforeRest) {
            // Resting: sleep until input comes or the rest is over, whichever is first.
            if (spent < RestNs && SDL_WaitEventTimeout(nullptr, static_cast<int>((RestNs - spent) / 1'000'000)) == 1) stillFrames_ = 0;
        } else if (spent < FrameNs) {
            SDL_Delay(static_cast<Uint32>((FrameNs - spent) / 1'000'000));
        }
    }
}

std::int64_t DesktopPlayer::framesDrawn() const { return painter_ ? painter_->drawCount() : 0; }

// Either limit may be absent, and the first one reached ends the loop. Both are checked before a
// frame, so zero runs none, while the time limit can be overrun by one frame.
void DesktopPlayer::Run(std::optional<long> frames, std::optional<double> seconds) {
    std::int64_t start = realClock_.MonotonicNanoseconds();
    for (long frame = 0; IsOpen() && !closed_ && !player_.QuitRequested(); ++frame) {
        if (frames && frame >= *frames) break;
        if (seconds && static_cast<double>(realClock_.MonotonicNanoseconds() - start) / 1e9 >= *seconds) break;
        RunFrame();
    }
}

Vector2 DesktopPlayer::WindowPoint(Vector2 screen) const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    float sx = logicalWidth_ > 0 ? static_cast<float>(w) / static_cast<float>(logicalWidth_) : 1;
    float sy = logicalHeight_ > 0 ? static_cast<float>(h) / static_cast<float>(logicalHeight_) : 1;
    // Flips y as well as scaling: for a 400 x 800 screen in a 200 x 400 window, (100, 600) becomes
    // (50, 100).
    return {screen.x * sx, (static_cast<float>(logicalHeight_) - screen.y) * sy};
}

// Takes window pixels, y down, and only queues the event; it acts when HandleEvents next polls,
// along the same path as a real mouse. False means there is no window or SDL did not take the
// event.
bool DesktopPlayer::PushMouse(Mouse action, Vector2 at) {
    if (!window_) return false;
    SDL_Event e{};
    const int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
    if (action == Mouse::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window_);
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = action == Mouse::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window_);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = action == Mouse::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return SDL_PushEvent(&e) == 1;
}

void DesktopPlayer::HandleEvents() {
    auto events = [] { return &Ui::EventSystem::Ensure(); };
    // Window pixels (top left, y down) to screen pixels (bottom left, y up), at pixel centres,
    // through the scale and the bars of the last drawing.
    auto screen = [this](int x, int y) {
        float sx = (static_cast<float>(x) + 0.5f - offsetX_) / scale_, sy = (static_cast<float>(y) + 0.5f - offsetY_) / scale_;
        return Vector2(sx, static_cast<float>(logicalHeight_) - sy);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            player_.runtime().Quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            mouseX_ = e.button.x;
            mouseY_ = e.button.y;
            if (e.button.button == SDL_BUTTON_LEFT) {
                pointerDown_ = true;
                events()->QueuePointerDown(screen(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            mouseX_ = e.motion.x;
            mouseY_ = e.motion.y;
            if (pointerDown_) events()->QueuePointerMove(screen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            // Where the pointer last was: the wheel's own position is not in the scenes' units.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            events()->QueueScroll(screen(mouseX_, mouseY_), Vector2(static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip));
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && pointerDown_) {
                pointerDown_ = false;
                events()->QueuePointerUp(screen(e.button.x, e.button.y));
            }
            break;
        case SDL_WINDOWEVENT:
            // What the window showed may be gone (uncovered, restored, resized): draw it anew.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                painter_->Invalidate();
            break;
        case SDL_TEXTINPUT:
            events()->QueueText(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) events()->QueueSubmit();
            else if (e.key.keysym.sym == SDLK_BACKSPACE) events()->QueueText("\b");
            break;
        default:
            break;
        }
    }
}

std::pair<int, int> DesktopPlayer::UpdateScale() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // An empty output counts as one pixel, keeping scale_ above zero for the division in
    // HandleEvents.
    w = std::max(1, w);
    h = std::max(1, h);
    // The smaller ratio lets the whole screen fit, and the space left over is split evenly into
    // bars on both sides.
    scale_ = std::min(static_cast<float>(w) / static_cast<float>(logicalWidth_), static_cast<float>(h) / static_cast<float>(logicalHeight_));
    offsetX_ = (static_cast<float>(w) - static_cast<float>(logicalWidth_) * scale_) / 2;
    offsetY_ = (static_cast<float>(h) - static_cast<float>(logicalHeight_) * scale_) / 2;
    return {w, h};
}

bool DesktopPlayer::Draw() {
    if (!IsOpen()) return false;
    // The scenes may change the screen size (an orientation request, say): the picture follows.
    DeviceState& device = player_.runtime().device();
    if (device.screenWidth > 0 && device.screenHeight > 0) {
        logicalWidth_ = device.screenWidth;
        logicalHeight_ = device.screenHeight;
    }
    // Drawn at the window's own pixels (sharp text, no seams), the screen scaled to fit.
    auto [w, h] = UpdateScale();
    return painter_->Paint(logicalWidth_, logicalHeight_, w, h);
}

// Paints at the scenes' own size, whatever the window's. The picture stays empty if the surface or
// its renderer cannot be made.
DesktopPicture DesktopPlayer::Capture() {
    DesktopPicture picture;
    DeviceState& device = player_.runtime().device();
    int width = std::max(1, device.screenWidth), height = std::max(1, device.screenHeight);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return picture;
    if (SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface)) {
        {
            // Textures belong to the renderer that made them, so this one needs its own painter;
            // the inner block destroys it before the renderer goes.
            DesktopPainter painter(soft, media_.get());
            painter.Paint(width, height);
        }
        // SDL may batch drawing commands; presenting flushes them into the surface before its
        // pixels are read.
        SDL_RenderPresent(soft);
        SDL_DestroyRenderer(soft);
        picture.width = width;
        picture.height = height;
        picture.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        SDL_LockSurface(surface);
        // Copied row by row because the surface's pitch may be longer than width * 4 bytes.
        for (int y = 0; y < height; ++y)
            std::memcpy(&picture.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4],
                        static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                        static_cast<std::size_t>(width) * 4);
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    return picture;
}

bool DesktopPlayer::SaveCapture(const std::string& path) {
    DesktopPicture picture = Capture();
    if (picture.rgba.empty()) return false;
    // The surface borrows the picture's pixels without copying, so picture must outlive it;
    // freeing the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.rgba.data(), picture.width, picture.height, 32,
                                                              picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    int result = -1;
#if QUENDLE_HAVE_SDL2_IMAGE
    // Any other ending, or a build without SDL_image, writes a BMP under the given name.
    if (EndsWith(path, ".png")) result = IMG_SavePNG(surface, path.c_str());
    else
#endif
        result = SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) Log::Warning("The picture " + path + " could not be saved: " + SDL_GetError());
    return result == 0;
}

}  // namespace Engine
