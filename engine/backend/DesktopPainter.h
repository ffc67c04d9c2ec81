// Draws the user-interface layer of the current runtime with an SDL renderer: every shown
// graphic under an enabled canvas, in drawing order (sorting layer, then sorting order of its
// canvas, then tree order, so a later sibling lies above an earlier one), at its world rect.
// The scenes lay themselves out; the painter gives them a look a young child can use:
//
//   backdrop     a full-screen image without a picture: a soft sky-to-sand gradient
//   button       a filled, rounded, sunny button with a soft shadow (grey when it cannot be
//                pressed); its label large and bold, fitted to the button
//   input field  a white rounded box with a teal edge (thicker while focused); its text large
//   slider       a rounded track filled from the left up to its value (progress bars)
//   panel        any other image without a picture: a white rounded card with a shadow
//   spinner      an image without a picture that turns (Ui::Spinner): a ring of dots on a card
//   picture      an image's sprite (PNG or JPEG under the content root), scaled with its aspect kept,
//                turned by its object's rotation
//   text label   in SIL Andika (letter shapes children learn first; DejaVu Sans without it),
//                wrapped to the rect and aligned as the label says; black text is drawn in
//                the palette's ink; a line with signs Andika lacks (stars, arrows) is drawn in
//                DejaVu Sans, which has them
//   line, trail  a stroke of the line's (or trail's) colour and width through its points, with
//                round ends and joins
//   video        the picture of a playing (or paused) video, full screen with its aspect kept,
//                just above the scene's backdrop, or behind every canvas when there is none
//
// An image the scene gave a colour keeps it (only its shape is rounded). Canvas groups'
// alpha multiplies down the tree; a graphic at alpha 0 draws nothing. Graphics under a rect
// mask are clipped to its rect.
//
// Canvas world space is screen pixels with origin bottom left, y up; the renderer's origin is
// top left, y down, so rows are flipped against the screen height.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Vertex;
struct SDL_Color;
struct SDL_Surface;
struct _TTF_Font;

namespace Engine {

class GameObject;
class DesktopMedia;
class PictureDecoder;
class Runtime;
namespace Ui {
class Image;
class Text;
class InputField;
struct Rect;
}  // namespace Ui

// The look's colours.
namespace Palette {
constexpr Color Background{1.0f, 0.965f, 0.898f, 1};  // warm cream, behind everything
constexpr Color SkyTop{0.812f, 0.925f, 0.992f, 1};
constexpr Color SandBottom{1.0f, 0.953f, 0.863f, 1};
constexpr Color Button{1.0f, 0.722f, 0.235f, 1};    // sunny orange
constexpr Color ButtonOff{0.835f, 0.816f, 0.784f, 1};
constexpr Color Field{1, 1, 1, 1};
constexpr Color FieldEdge{0.180f, 0.690f, 0.659f, 1};  // teal
constexpr Color Panel{1, 1, 1, 1};
constexpr Color Track{0.914f, 0.871f, 0.800f, 1};
constexpr Color Fill{0.341f, 0.776f, 0.447f, 1};  // leaf green
constexpr Color Spinner{0.180f, 0.690f, 0.659f, 1};
constexpr Color Ink{0.176f, 0.212f, 0.361f, 1};  // deep blue-grey, for text drawn black
constexpr Color Shadow{0.243f, 0.200f, 0.118f, 0.18f};
}  // namespace Palette

class DesktopPainter {
public:
    // Draws with the renderer (not owned), which must outlive the painter; videos come from the
    // media (may be none).
    explicit DesktopPainter(SDL_Renderer* renderer, const DesktopMedia* media = nullptr);
    ~DesktopPainter();
    DesktopPainter(const DesktopPainter&) = delete;
    DesktopPainter& operator=(const DesktopPainter&) = delete;

    // Clears to the background colour and draws the loaded scenes for a screen of this size
    // (in pixels; the renderer's output or logical size).
    //
    // The picture is first written down as a list of drawing steps; when the list is the very
    // one drawn last time (nothing on the screen changed or moved), nothing is drawn and Paint
    // answers false, so a still screen costs no drawing. Invalidate() makes the next Paint draw
    // whatever it finds (the window was uncovered, say).
    bool Paint(int screenWidth, int screenHeight);
    // The same onto an output of another size: the screen scaled to fit, centred.
    bool Paint(int screenWidth, int screenHeight, int outputWidth, int outputHeight);
    void Invalidate() { drawn_ = false; }
    // How many paints actually drew (for tests and measurements).
    std::int64_t drawCount() const { return drawCount_; }
    // The surface the renderer draws into, when the renderer was made for one (a window's is
    // found by itself): see-through fills are then blended into its pixels directly.
    void DrawsInto(SDL_Surface* surface) { drawsInto_ = surface; }
    // Waits until the pictures the scenes asked for are decoded, as a frame's time in a window
    // lets them be (for tests and measurements); and the longest one took, in microseconds.
    void FinishDecoding();
    double LongestDecodeMicroseconds() const;

    // Whether a font was found, so labels are drawn.
    bool HasFont() const { return !fontPath_.empty(); }
    // The text face: SIL Andika when installed, else the first DejaVu Sans found, else "".
    static std::string FindFont();
    static std::string FindBoldFont();

    Color background = Palette::Background;

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::int64_t usedInPaint = 0;
        // A picture without transparency, in the window's pixel format: drawn fully opaque it
        // is copied without blending, so scaling it to the screen is a single pass.
        bool opaque = false;
    };
    struct TextStyle;

    // One drawing step. A step names its texture (whose pixels never change while it lives,
    // but for the video's, whose picture serial is part of the step), so two equal lists draw
    // the same picture.
    struct Step {
        enum class Kind : std::uint8_t { Clear, Fill, FillRects, Copy, Geometry, Clip, NoClip };
        Kind kind = Kind::Fill;
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        SDL_Texture* texture = nullptr;
        bool hasSource = false;
        int sx = 0, sy = 0, sw = 0, sh = 0;  // source rect (Copy) or clip rect (Clip)
        float x = 0, y = 0, w = 0, h = 0;    // target rect
        double degrees = 0;
        std::uint64_t serial = 0;
        bool blend = true;
        std::size_t first = 0, count = 0;            // into rects_ (FillRects) or vertices_ (Geometry)
        std::size_t indexFirst = 0, indexCount = 0;  // into indices_ (Geometry)
        bool operator==(const Step&) const = default;
        void SetColour(const SDL_Color& c);
        void SetSource(const SDL_Rect& r);  // the source rect (Copy) or the clip rect (Clip)
        void SetTarget(const SDL_FRect& r);
    };
    // The recorded forms of the renderer's calls the look uses.
    void Clear(Color color);
    void Fill(const SDL_FRect& r, SDL_Color c);
    void FillRects(const SDL_FRect* rects, int count, SDL_Color c);
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, SDL_Color tint, double degrees = 0,
              std::uint64_t serial = 0, bool blend = true);
    // The window's pixel format when it is a plain 32-bit one without alpha, else RGB888.
    std::uint32_t OpaqueFormat() const;
    void Geometry(const SDL_Vertex* vertices, int count, const int* indices, int indexCount);
    void Clip(const SDL_Rect* rect);
    // Writes down the loaded scenes' drawing steps.
    void Record(Runtime& runtime);
    bool SameAsDrawn() const;
    // Whether the step paints every pixel of an output of this size opaquely.
    static bool HidesOutput(const Step& step, int outputWidth, int outputHeight);
    void Replay(int outputWidth, int outputHeight);
    // The pixels see-through fills may be blended into directly; none to leave them to the renderer.
    SDL_Surface* DirectSurface() const;

    // A rect of the screen (canvas space) in output pixels, still with y up.
    Ui::Rect Out(const Ui::Rect& r) const;
    void DrawObject(GameObject& object);
    void DrawImage(const Ui::Image& image, const Ui::Rect& rect, float alpha);
    void DrawPicture(const Ui::Image& image, const std::string& key, const CachedTexture& picture, const SDL_FRect& target, float alpha);
    void DrawVideo();
    void DrawText(const TextStyle& style, const std::string& text, const Ui::Rect& rect, float alpha);
    void DrawCaret(const TextStyle& style, const std::string& text, const Ui::Rect& rect, float alpha);
    void DrawGradient(const SDL_FRect& r, Color top, Color bottom, float alpha);
    void DrawRounded(const SDL_FRect& r, float radius, Color color, float alpha);
    void DrawSpinner(const SDL_FRect& r, float degrees, float alpha);
    // A stroke through world points (canvas space), `width` world units wide.
    void DrawStroke(const std::vector<Vector2>& points, float width, Color color, float alpha);
    // A white disc of the radius (pixels) with a smooth edge, tinted when drawn.
    SDL_Texture* Disc(int radius);
    // The face at a size; the fallback face (DejaVu Sans) when asked and there is one.
    _TTF_Font* Font(int pixelSize, bool bold, bool fallback = false);
    int FittedSize(const TextStyle& style, const std::string& text, const Ui::Rect& rect);
    // The texture of one line of text in white (tinted when drawn); none for an empty line.
    const CachedTexture* LineTexture(const std::string& line, int pixelSize, bool bold);
    const CachedTexture* SpriteTexture(const std::string& key);
    // A loaded picture scaled to a size (an opaque one in its tint too), once it has stayed on
    // screen so a while, or at once.
    const CachedTexture* ScaledTexture(const std::string& key, const CachedTexture& picture, int width, int height, bool opaque,
                                       SDL_Color tint, bool atOnce = false);
    void DropUnused();

    SDL_Renderer* renderer_;
    const DesktopMedia* media_;
    int screenWidth_ = 0, logicalHeight_ = 0;  // the screen the scenes lay out on
    int screenHeight_ = 0;                     // the output's height, against which rows flip
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
    std::string fontPath_, boldPath_;
    std::string fallbackPath_, fallbackBoldPath_;  // empty when the face is DejaVu already
    std::map<std::tuple<int, bool, bool>, _TTF_Font*> fonts_;
    std::map<std::string, CachedTexture> lines_;
    std::map<std::string, CachedTexture> sprites_;
    std::map<std::string, CachedTexture> scaled_;  // pictures at the size (and opaque, the tint) they are drawn
    struct Layout {
        int size = 1;
        std::vector<std::string> lines;
        std::int64_t usedInPaint = 0;
    };
    std::unordered_map<std::string, Layout> layouts_;  // a label's fitted size and lines  // a null texture: the key has no picture
    std::map<int, CachedTexture> discs_;  // by radius
    SDL_Texture* video_ = nullptr;
    int videoWidth_ = 0, videoHeight_ = 0;
    std::uint64_t videoSerial_ = 0;
    std::uint32_t videoFormat_ = 0;  // the video texture's pixel format
    std::int64_t paintCount_ = 0;
    std::int64_t drawCount_ = 0;
    // This paint's steps, and those last drawn.
    std::vector<Step> steps_, drawnSteps_;
    std::vector<SDL_FRect> rects_, drawnRects_;
    std::vector<SDL_Vertex> vertices_, drawnVertices_;
    std::vector<int> indices_, drawnIndices_;
    int drawnWidth_ = 0, drawnHeight_ = 0;
    bool drawn_ = false;
    bool ttfStarted_ = false;
    SDL_Surface* drawsInto_ = nullptr;
    // Decodes the pictures the scenes ask the asset store for while their loads are under way,
    // on a thread of its own, so that the paint that first shows one only makes its texture.
    std::unique_ptr<PictureDecoder> decoder_;
};

// The painter onto a picture of its own in memory, as the window draws but without one (for
// measuring a scene's painting; no display is needed).
class OffscreenPainter {
public:
    OffscreenPainter(int width, int height);
    ~OffscreenPainter();
    OffscreenPainter(const OffscreenPainter&) = delete;
    OffscreenPainter& operator=(const OffscreenPainter&) = delete;
    bool IsOpen() const { return painter_ != nullptr; }
    // Draws the loaded scenes in full, changed or not.
    void PaintAll();
    void FinishDecoding() {
        if (painter_) painter_->FinishDecoding();
    }
    double LongestDecodeMicroseconds() const { return painter_ ? painter_->LongestDecodeMicroseconds() : 0; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DesktopPainter> painter_;
};

}  // namespace Engine
