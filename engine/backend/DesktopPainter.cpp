#include "engine/backend/DesktopPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>
#if QUENDLE_HAVE_SDL2_IMAGE
#include <SDL_image.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

constexpr const char* FontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu-core/DejaVuSans.ttf",
};

// Textures not drawn for this many paints are let go.
constexpr std::int64_t KeepUnusedPaints = 120;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_FRect ToRenderer(const Ui::Rect& r, int screenHeight) {
    return {r.xMin, static_cast<float>(screenHeight) - r.yMax, r.width(), r.height()};
}

[[maybe_unused]] bool IsPng(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png";
}

// Greedy word wrap of each paragraph to the width; a word wider than the width keeps a line
// of its own.
std::vector<std::string> WrapLines(TTF_Font* font, const std::string& text, int maxWidth) {
    auto width = [font](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    };
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        std::size_t pos = 0;
        while (pos <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', pos);
            std::string word = paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
            std::string candidate = line.empty() ? word : line + " " + word;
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
    const GameObject* parent = object.parent();
    if (!parent) return nullptr;
    auto* field = parent->GetComponent<Ui::InputField>();
    if (!field) return nullptr;
    return field->textComponent.Get() == &label || field->placeholder.Get() == &label ? field : nullptr;
}

}  // namespace

// How a label draws: its sizes in canvas units and the scale from canvas units to pixels.
struct DesktopPainter::TextStyle {
    float fontSize = 14;
    bool autoSize = false;
    float fontSizeMin = 10, fontSizeMax = 40;
    Ui::TextAlignment alignment = Ui::TextAlignment::MiddleLeft;
    Color color{0, 0, 0, 1};
    float scale = 1;

    static TextStyle Of(const Ui::Text& label) {
        return {label.fontSize, label.autoSize, label.fontSizeMin, label.fontSizeMax, label.alignment, label.color,
                std::abs(label.transform().lossyScale().y)};
    }
    int PixelSize() const { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }
};

std::string DesktopPainter::FindFont() {
    std::error_code ec;
    for (const char* path : FontCandidates)
        if (std::filesystem::is_regular_file(path, ec)) return path;
    return {};
}

DesktopPainter::DesktopPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() == 0) {
        ttfStarted_ = true;
        fontPath_ = FindFont();
        if (fontPath_.empty()) Log::Warning("No system font (DejaVu Sans) was found: labels are not drawn");
    } else {
        Log::Warning(std::string("The font library could not start: labels are not drawn (") + TTF_GetError() + ")");
    }
#if QUENDLE_HAVE_SDL2_IMAGE
    IMG_Init(IMG_INIT_PNG);
#endif
}

DesktopPainter::~DesktopPainter() {
    for (auto& [key, t] : lines_) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : sprites_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

void DesktopPainter::Paint(int screenHeight) {
    ++paintCount_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Channel(background.r), Channel(background.g), Channel(background.b), 255);
    SDL_RenderClear(renderer_);
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return;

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
    for (auto& e : entries) DrawObject(*e.object, screenHeight);
    DropUnused();
}

void DesktopPainter::DrawObject(GameObject& object, int screenHeight) {
    if (!Ui::OnEnabledCanvas(object)) return;
    float alpha = Ui::EffectiveAlpha(object);
    if (alpha <= 0) return;
    Ui::Rect rect = Ui::WorldRect(object.transform());
    // Under a rect mask, only what lies inside it is drawn.
    auto clip = Ui::ClipRect(object);
    if (clip) {
        if (clip->width() <= 0 || clip->height() <= 0) return;
        SDL_Rect area{static_cast<int>(std::lround(clip->xMin)),
                      static_cast<int>(std::lround(static_cast<float>(screenHeight) - clip->yMax)),
                      static_cast<int>(std::lround(clip->width())), static_cast<int>(std::lround(clip->height()))};
        SDL_RenderSetClipRect(renderer_, &area);
    }
    for (auto& component : object.components()) {
        if (auto* image = dynamic_cast<Ui::Image*>(component.get())) {
            if (image->isActiveAndEnabled()) DrawImage(*image, rect, alpha, screenHeight);
        } else if (auto* label = dynamic_cast<Ui::Text*>(component.get())) {
            if (!label->isActiveAndEnabled()) continue;
            const Ui::InputField* field = FieldOfLabel(object, *label);
            Ui::Rect inner = rect;
            float labelAlpha = alpha;
            if (field) {
                float pad = 8 * std::abs(object.transform().lossyScale().x);
                inner.xMin += pad;
                inner.xMax -= pad;
                // A hint reads as a hint: the placeholder is drawn faded.
                if (field->placeholder.Get() == label) labelAlpha *= 0.5f;
            }
            TextStyle style = TextStyle::Of(*label);
            DrawText(style, label->text(), inner, labelAlpha, screenHeight);
            if (field && field->textComponent.Get() == label && field->isFocused())
                DrawCaret(style, label->text(), inner, alpha, screenHeight);
        } else if (auto* field = dynamic_cast<Ui::InputField*>(component.get())) {
            // A field wired to no label shows its text itself, in the default style.
            if (field->isActiveAndEnabled() && !field->textComponent.Get()) {
                TextStyle style;
                style.scale = std::abs(object.transform().lossyScale().y);
                DrawText(style, field->displayText(), rect, alpha, screenHeight);
            }
        }
    }
    if (clip) SDL_RenderSetClipRect(renderer_, nullptr);
}

void DesktopPainter::DrawImage(const Ui::Image& image, const Ui::Rect& rect, float alpha, int screenHeight) {
    float a = image.color.a * alpha;
    if (a <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
    SDL_FRect target = ToRenderer(rect, screenHeight);
    const CachedTexture* picture = image.HasSprite() ? SpriteTexture(image.spriteKey()) : nullptr;
    if (picture) {
        if (image.preserveAspect && picture->width > 0 && picture->height > 0) {
            float scale = std::min(target.w / static_cast<float>(picture->width), target.h / static_cast<float>(picture->height));
            float w = static_cast<float>(picture->width) * scale, h = static_cast<float>(picture->height) * scale;
            target = {target.x + (target.w - w) / 2, target.y + (target.h - h) / 2, w, h};
        }
        SDL_SetTextureColorMod(picture->texture, Channel(image.color.r), Channel(image.color.g), Channel(image.color.b));
        SDL_SetTextureAlphaMod(picture->texture, Channel(a));
        SDL_RenderCopyF(renderer_, picture->texture, nullptr, &target);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, Channel(image.color.r), Channel(image.color.g), Channel(image.color.b), Channel(a));
    SDL_RenderFillRectF(renderer_, &target);
    // Without its picture a control would vanish into a background of the same colour, so
    // buttons and fields get a thin grey edge.
    const GameObject& o = image.gameObject();
    if (o.GetComponent<Ui::Button>() || o.GetComponent<Ui::InputField>()) {
        SDL_SetRenderDrawColor(renderer_, 128, 128, 128, Channel(alpha));
        float edge = std::max(1.0f, 2 * std::abs(o.transform().lossyScale().y));
        SDL_FRect sides[] = {{target.x, target.y, target.w, edge},
                             {target.x, target.y + target.h - edge, target.w, edge},
                             {target.x, target.y, edge, target.h},
                             {target.x + target.w - edge, target.y, edge, target.h}};
        SDL_RenderFillRectsF(renderer_, sides, 4);
    }
}

void DesktopPainter::DrawText(const TextStyle& style, const std::string& text, const Ui::Rect& rect, float alpha, int screenHeight) {
    float a = style.color.a * alpha;
    if (a <= 0 || text.empty() || fontPath_.empty()) return;
    int size = style.PixelSize();
    if (style.autoSize) {
        int largest = std::max(1, static_cast<int>(std::lround(style.fontSizeMax * style.scale)));
        int smallest = std::clamp(static_cast<int>(std::lround(style.fontSizeMin * style.scale)), 1, largest);
        size = smallest;
        for (int s = largest; s > smallest; --s)
            if (TTF_Font* f = Font(s); f && Fits(f, text, rect)) {
                size = s;
                break;
            }
    }
    TTF_Font* font = Font(size);
    if (!font) return;
    auto lines = WrapLines(font, text, static_cast<int>(rect.width()));
    int skip = TTF_FontLineSkip(font);
    float total = static_cast<float>(skip) * static_cast<float>(lines.size());
    float top = static_cast<float>(screenHeight) - rect.yMax;
    int row = static_cast<int>(style.alignment) / 3, column = static_cast<int>(style.alignment) % 3;
    if (row == 1) top += (rect.height() - total) / 2;
    if (row == 2) top += rect.height() - total;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CachedTexture* line = LineTexture(lines[i], size);
        if (!line) continue;
        float w = static_cast<float>(line->width);
        float x = column == 0 ? rect.xMin : column == 1 ? rect.xMin + (rect.width() - w) / 2 : rect.xMax - w;
        SDL_FRect target{x, top + static_cast<float>(skip) * static_cast<float>(i), w, static_cast<float>(line->height)};
        SDL_SetTextureColorMod(line->texture, Channel(style.color.r), Channel(style.color.g), Channel(style.color.b));
        SDL_SetTextureAlphaMod(line->texture, Channel(a));
        SDL_RenderCopyF(renderer_, line->texture, nullptr, &target);
    }
}

void DesktopPainter::DrawCaret(const TextStyle& style, const std::string& text, const Ui::Rect& rect, float alpha, int screenHeight) {
    if (fontPath_.empty()) return;
    // Blinks once a second on the player's unscaled time.
    if (std::fmod(Runtime::Current().unscaledTime(), 1.0) >= 0.5) return;
    TTF_Font* font = Font(style.PixelSize());
    if (!font) return;
    auto lines = WrapLines(font, text, static_cast<int>(rect.width()));
    int w = 0, h = 0;
    TTF_SizeUTF8(font, lines.back().c_str(), &w, &h);
    float height = static_cast<float>(TTF_FontHeight(font));
    float x = rect.xMin + static_cast<float>(w) + 1;
    float top = static_cast<float>(screenHeight) - rect.yMax + (rect.height() - height) / 2;
    SDL_SetRenderDrawColor(renderer_, Channel(style.color.r), Channel(style.color.g), Channel(style.color.b), Channel(style.color.a * alpha));
    SDL_FRect caret{x, top, std::max(1.0f, style.scale * 2), height};
    SDL_RenderFillRectF(renderer_, &caret);
}

TTF_Font* DesktopPainter::Font(int pixelSize) {
    if (fontPath_.empty()) return nullptr;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        Log::Warning(std::string("The font ") + fontPath_ + " could not be opened: labels are not drawn (" + TTF_GetError() + ")");
        fontPath_.clear();
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

const DesktopPainter::CachedTexture* DesktopPainter::LineTexture(const std::string& line, int pixelSize) {
    if (line.empty()) return nullptr;
    std::string key = std::to_string(pixelSize) + '\x1f' + line;
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        TTF_Font* font = Font(pixelSize);
        if (!font) return nullptr;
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
        if (IsPng(path) && std::filesystem::is_regular_file(path, ec)) {
            t.texture = IMG_LoadTexture(renderer_, path.string().c_str());
            if (t.texture) {
                SDL_QueryTexture(t.texture, nullptr, nullptr, &t.width, &t.height);
                SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            }
        }
#endif
        it = sprites_.emplace(key, t).first;
    }
    it->second.usedInPaint = paintCount_;
    return it->second.texture ? &it->second : nullptr;
}

void DesktopPainter::DropUnused() {
    for (auto* cache : {&lines_, &sprites_})
        for (auto it = cache->begin(); it != cache->end();) {
            if (paintCount_ - it->second.usedInPaint > KeepUnusedPaints) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = cache->erase(it);
            } else {
                ++it;
            }
        }
}

}  // namespace Engine
