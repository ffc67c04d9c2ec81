// Draws the user-interface layer of the current runtime with an SDL renderer: every shown
// graphic under an enabled canvas, in drawing order (sorting layer, then sorting order of its
// canvas, then tree order, so a later sibling lies above an earlier one), at its world rect.
//
//   image        a filled rectangle in its colour; its sprite's PNG when the key names one
//                under the content root and picture loading is built in
//   text label   its text in a system font (DejaVu Sans), wrapped to the rect and aligned as
//                the label says; without a font, labels are not drawn (one warning)
//   input field  its label shows the display text (masked for passwords); a focused field
//                gets a caret after its text
//   canvas group alpha multiplies down the tree; a graphic at alpha 0 draws nothing
//   rect mask    graphics under a mask are clipped to its rect
//
// Canvas world space is screen pixels with origin bottom left, y up; the renderer's origin is
// top left, y down, so rows are flipped against the screen height.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace Engine {

class GameObject;
namespace Ui {
class Image;
class Text;
class InputField;
struct Rect;
}  // namespace Ui

class DesktopPainter {
public:
    // Draws with the renderer (not owned), which must outlive the painter.
    explicit DesktopPainter(SDL_Renderer* renderer);
    ~DesktopPainter();
    DesktopPainter(const DesktopPainter&) = delete;
    DesktopPainter& operator=(const DesktopPainter&) = delete;

    // Clears to the background colour and draws the loaded scenes for a screen of this height
    // (in pixels; the renderer's output or logical size).
    void Paint(int screenHeight);

    // Whether a font was found, so labels are drawn.
    bool HasFont() const { return !fontPath_.empty(); }
    // The first system font found, or "".
    static std::string FindFont();

    Color background{0, 0, 0, 1};

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::int64_t usedInPaint = 0;
    };

    void DrawObject(GameObject& object, int screenHeight);
    void DrawImage(const Ui::Image& image, const Ui::Rect& rect, float alpha, int screenHeight);
    struct TextStyle;
    void DrawText(const TextStyle& style, const std::string& text, const Ui::Rect& rect, float alpha, int screenHeight);
    void DrawCaret(const TextStyle& style, const std::string& text, const Ui::Rect& rect, float alpha, int screenHeight);
    _TTF_Font* Font(int pixelSize);
    // The texture of one line of text in white (tinted when drawn); none for an empty line.
    const CachedTexture* LineTexture(const std::string& line, int pixelSize);
    const CachedTexture* SpriteTexture(const std::string& key);
    void DropUnused();

    SDL_Renderer* renderer_;
    std::string fontPath_;
    bool warnedNoFont_ = false;
    std::map<int, _TTF_Font*> fonts_;
    std::map<std::string, CachedTexture> lines_;
    std::map<std::string, CachedTexture> sprites_;  // a null texture: the key has no picture
    std::int64_t paintCount_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace Engine
