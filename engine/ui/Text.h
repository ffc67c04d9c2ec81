// A text label on a canvas. The font is named by its asset key; none (or one not loaded yet)
// means the default font. Headless, the label only keeps what it would show.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine::Ui {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text final : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    std::string font;  // asset key; "" = the default font
    float fontSize = 14;
    // With autoSize the label picks a size between fontSizeMin and fontSizeMax that fits its rect.
    bool autoSize = false;
    float fontSizeMin = 10;
    float fontSizeMax = 40;
    TextAlignment alignment = TextAlignment::UpperLeft;

private:
    std::string text_;
};

}  // namespace Engine::Ui
