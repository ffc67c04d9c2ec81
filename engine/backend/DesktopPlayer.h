// The desktop player: the program in a window. It drives the runtime of a headless player, so
// the frame loop is the very same (the same runtime, phases, asset and HTTP completion
// systems), but on real time: the player's clock is set to the real date when the window
// opens and each frame lasts as long as it really took. One frame per vsync, at most about
// 60 a second. The window is drawn only when its picture changed, and a screen that stays
// still rests between frames (see RunFrame), so a still screen costs next to nothing.
//
// Each frame: the window's events go to the event system (left mouse button as the pointer,
// with y flipped to the canvas's bottom-left origin; the wheel as scroll notches where the
// pointer is; typed text; Return submits; Backspace removes the last character of the focused
// field), the runtime runs its frame, and the
// canvases are drawn (see DesktopPainter) and shown. The window has the device's screen size
// (Runtime::device()), shrunk to fit the display when it is larger; the picture is drawn at
// the window's pixels, the screen scaled to fit it (bars where the shapes differ), so the
// scenes always see the device size.
//
// The window draws in software, with no GL context and no GL driver loaded: these scenes draw
// fast enough that way, and a GL driver would cost several times the program's own memory.
// While the player is open its media (DesktopMedia: sound, video, the browser) are the
// engine's media backend; the one before comes back when it closes.
//
// Closing the window asks the application to quit.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/DesktopMedia.h"
#include "engine/core/Clock.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {

class HeadlessPlayer;
class DesktopPainter;

struct DesktopConfig {
    std::string title = "Quendle";
    bool vsync = true;
    // Without vsync (or when it does not hold), wait out the rest of a 60 Hz frame.
    bool paceFrames = true;
    // A hidden window still draws and takes events pushed to its queue (for tests).
    bool hidden = false;
    DesktopMediaConfig media{};
};

// A picture read back from the renderer: rows from the top, 4 bytes (r, g, b, a) a pixel.
struct DesktopPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // The pixel at (x, y) counted from the top left; black outside the picture.
    Color At(int x, int y) const;
};

class DesktopPlayer {
public:
    // Opens the window. When there is no display, or the window cannot be made, the player is
    // not open (see error()) and runs no frames.
    explicit DesktopPlayer(HeadlessPlayer& player, DesktopConfig config = {});
    ~DesktopPlayer();
    DesktopPlayer(const DesktopPlayer&) = delete;
    DesktopPlayer& operator=(const DesktopPlayer&) = delete;

    bool IsOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    // One frame: events, the runtime's frame on the real time since the last one, drawing.
    void RunFrame();
    // Runs frames until the window closes or the application asks to quit, or a bound passes:
    // a number of frames, or seconds of real time.
    void Run(std::optional<long> frames = std::nullopt, std::optional<double> seconds = std::nullopt);
    bool Closed() const { return closed_; }
    std::int64_t framesRun() const { return framesRun_; }
    // How many frames drew a new picture; a frame whose screen did not change draws nothing.
    std::int64_t framesDrawn() const;

    // Where the window shows a point of the device's screen (screen pixels, bottom-left origin):
    // window pixels from its top left, the window's scaling included.
    Vector2 WindowPoint(Vector2 screen) const;
    // Puts mouse input into the window's event queue as the system would: the left button
    // pressed, the mouse moved with it held, or released, at a point of the window. The next
    // frame takes it like any other input (for tests and scripted runs).
    enum class Mouse { Press, Move, Release };
    bool PushMouse(Mouse action, Vector2 windowPoint);

    // Draws the current state into the window's back buffer, for the next present to show;
    // false when nothing changed since the last picture, which then stays.
    bool Draw();
    // Draws the current state into a picture of the device's screen size (the window is left
    // as it is).
    DesktopPicture Capture();
    // Saves a capture: PNG when picture support is built in and the name ends ".png", else BMP.
    bool SaveCapture(const std::string& path);

    SDL_Window* window() const { return window_; }
    DesktopMedia* media() const { return media_.get(); }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    void HandleEvents();
    // The screen's scale and bars in the window as it is now; the window's pixel size.
    std::pair<int, int> UpdateScale();

    HeadlessPlayer& player_;
    DesktopConfig config_;
    std::string error_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DesktopPainter> painter_;
    std::shared_ptr<DesktopMedia> media_;
    std::shared_ptr<Media::MediaBackend> previousMedia_;
    RealClock realClock_;
    std::int64_t lastFrameNs_ = -1;
    std::int64_t framesRun_ = 0;
    std::int64_t stillFrames_ = 0;  // frames in a row that drew nothing
    bool closed_ = false;
    bool pointerDown_ = false;
    int mouseX_ = 0, mouseY_ = 0;  // the pointer's last place in the window, for the wheel
    int logicalWidth_ = 0, logicalHeight_ = 0;
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;  // screen to window, as last drawn
};

}  // namespace Engine
