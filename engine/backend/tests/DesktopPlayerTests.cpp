// The desktop player on a virtual X server: pointer and keyboard input through SDL's event
// queue reach the user-interface layer, and what is drawn lands where the canvas says. Tests
// that need a window start their own Xvfb (or use the display there is) and are skipped when
// neither can be had; the painting tests draw into a memory surface and need no display.
#include <SDL.h>
#if QUENDLE_HAVE_SDL2_IMAGE
#include <SDL_image.h>
#endif

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/DesktopPainter.h"
#include "engine/backend/DesktopPlayer.h"
#include "engine/assets/AssetStore.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/backend/tests/TestWindow.h"
#include "engine/backend/tests/VirtualDisplay.h"
#include "engine/core/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Build.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PictureLoad.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/RectMask.h"

using namespace Engine;
using namespace Engine::Ui;

namespace {

// WindowCentre and MemoryScreen use these constants directly, not the scene's own size, so both
// hold only for a 320 by 240 screen. A test with another screen size has to do its own conversion,
// as the one with the 4000 by 3000 screen does.
constexpr int ScreenWidth = 320, ScreenHeight = 240;
constexpr Color Teal{0.0f, 0.5f, 0.5f, 1.0f};
constexpr Color Orange{1.0f, 0.5f, 0.0f, 1.0f};

// A small screen: a teal swatch at the bottom left, an orange panel over the top right corner
// of it, a label, a counting button and a text field.
struct TinyScene {
    HeadlessPlayer player;
    int clicks = 0;
    // Stays empty until the field's onEndEdit fires, then holds the text it passed.
    std::string endedWith;
    // These pointers are filled in by the scene builder during LoadScene, so they can be used once
    // the constructor has returned.
    GameObject* swatch = nullptr;
    GameObject* panel = nullptr;
    GameObject* label = nullptr;
    Button* button = nullptr;
    InputField* field = nullptr;

    // The builder and both listeners capture this, so a TinyScene has to stay where it was
    // constructed; a copied or moved one would leave them writing to the old object. The screen
    // size is set before LoadScene, so the canvas is built for the right size.
    explicit TinyScene(int width = ScreenWidth, int height = ScreenHeight) {
        player.runtime().device().screenWidth = width;
        player.runtime().device().screenHeight = height;
        player.runtime().RegisterScene("Assets/Tests/TinyScene", [this](Scene& scene) {
            auto& canvas = scene.CreateObject("Canvas");
            AddCanvas(canvas);
            // Positions are from the screen centre (the canvas pivot).
            swatch = &AddImage(canvas, "Swatch", {.rect = {.position = {-120, -80}, .size = {60, 60}}, .color = Teal}).gameObject();
            // On the default screen the centre is (160, 120), so the swatch covers 10 to 70 on
            // both axes and the panel 40 to 80. They overlap from 40 to 70, which leaves the
            // swatch's lower left quarter uncovered and puts the panel's centre (60, 60) over the
            // swatch. The pixel checks rely on both facts.
            panel = &AddImage(canvas, "Panel", {.rect = {.position = {-100, -60}, .size = {40, 40}}, .color = Orange}).gameObject();
            label = &AddText(canvas, "Label", "Hello", {.rect = {.position = {0, 90}, .size = {200, 40}}, .fontSize = 24}).gameObject();
            button = &AddButton(canvas, "CountButton", {.rect = {.position = {80, -40}, .size = {100, 40}}, .label = "Count"});
            button->onClick.AddListener([this] { ++clicks; });
            field = &AddInputField(canvas, "NameField", {.rect = {.position = {0, 30}, .size = {200, 36}}});
            field->onEndEdit.AddListener([this](const std::string& text) { endedWith = text; });
        });
        // The scene was registered under its full path and is loaded here by its last part alone.
        // The builder runs within this call.
        player.LoadScene("TinyScene");
    }
};

// The drag events an object receives and how far the pointer went.
class PointerJournal : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string> events;
    Vector2 travelled;
    void OnBeginDrag(PointerEventData&) override { events.push_back("BeginDrag"); }
    void OnDrag(PointerEventData& data) override {
        events.push_back("Drag");
        // Measured from the press and overwritten on each drag event, so after the drag it holds
        // the whole way and not the last step.
        travelled = data.position - data.pressPosition;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("EndDrag"); }
};

// Window pixels (top left origin) of an object's centre.
SDL_Point WindowCentre(const GameObject& object) {
    Vector2 c = ScreenCenter(object);
    // Scene y grows upward and window y downward, hence the subtraction. The button's centre (240,
    // 80) becomes window point (240, 160); if the player did not turn y back, that click would
    // fall in the text field, which covers y 132 to 168, and the button would count nothing.
    return {static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(ScreenHeight - c.y))};
}

// Queues a press and a release at the same point. SDL copies each event into its queue, so the
// local one can be reused, and nothing reaches the scene until the player's next Run.
void PushClick(SDL_Window* window, SDL_Point at) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        SDL_PushEvent(&e);
    }
}

// Queues a key press without a release. Only the key code is filled in, so this suits keys that
// are recognised by their symbol; characters to be typed go through PushText.
void PushKey(SDL_Window* window, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushText(SDL_Window* window, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window);
    // SDL's text event holds a fixed array of 32 bytes with the terminator, so a longer string is
    // cut off here without notice. Split long input over several calls.
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
}

// Compares red, green and blue and ignores alpha. The margin of 0.02 is about five steps of an
// 8-bit channel, enough for 0.5 being stored as 127 or 128 and for small blending errors.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

std::string Show(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool OpenDisplay() {
    return DesktopTests::VirtualDisplay::Ensure();
}

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OpenDisplay()) GTEST_SKIP() << "no X server could be started";
        desktop = std::make_unique<DesktopPlayer>(scene.player, DesktopTests::TestWindowConfig());
        ASSERT_TRUE(desktop->IsOpen()) << desktop->error();
        desktop->Run(3);
    }
    TinyScene scene;
    std::unique_ptr<DesktopPlayer> desktop;
};

TEST_F(DesktopWindowTest, AClickInTheWindowReachesTheButtonUnderIt) {
    PushClick(desktop->window(), WindowCentre(scene.button->gameObject()));
    desktop->Run(2);
    EXPECT_EQ(scene.clicks, 1);

    // The swatch lies low on the screen: a click there, with y taken the wrong way up, would
    // land on nothing or on the wrong object.
    PushClick(desktop->window(), WindowCentre(*scene.swatch));
    desktop->Run(2);
    EXPECT_EQ(scene.clicks, 1);
    EXPECT_FALSE(scene.player.QuitRequested());
}

TEST_F(DesktopWindowTest, PushedMouseInputDragsAndClicksLikeTheMouse) {
    // A drag from the swatch over the panel, through the window's own queue.
    auto* recorder = &scene.swatch->AddComponent<PointerJournal>();
    // The drag goes straight up from (40, 40) to (40, 80), so a y axis taken the wrong way round
    // would show as a travel of -40.
    Vector2 from = ScreenCenter(*scene.swatch), to = from + Vector2{0, 40};
    ASSERT_TRUE(desktop->PushMouse(DesktopPlayer::Mouse::Press, desktop->WindowPoint(from)));
    desktop->PushMouse(DesktopPlayer::Mouse::Move, desktop->WindowPoint(from + Vector2{0, 20}));
    desktop->PushMouse(DesktopPlayer::Mouse::Move, desktop->WindowPoint(to));
    // The whole drag is queued before any frame runs, so the four events have to be handled one by
    // one and in order. The first move yields both BeginDrag and the first Drag, the second move
    // yields another Drag; merging the moves would lose an entry.
    desktop->PushMouse(DesktopPlayer::Mouse::Release, desktop->WindowPoint(to));
    desktop->Run(2);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"BeginDrag", "Drag", "Drag", "EndDrag"}));
    EXPECT_NEAR(recorder->travelled.y, 40, 1.5) << "up on the screen is up in the scene";

    desktop->PushMouse(DesktopPlayer::Mouse::Press, desktop->WindowPoint(ScreenCenter(scene.button->gameObject())));
    desktop->PushMouse(DesktopPlayer::Mouse::Release, desktop->WindowPoint(ScreenCenter(scene.button->gameObject())));
    desktop->Run(2);
    // The press and release after the drag make a plain click. A count of one also shows that the
    // drag before it did not leave the pointer held down.
    EXPECT_EQ(scene.clicks, 1);
}

// Hears wheel turns over its object.
class WheelProbe : public Behaviour, public IScrollHandler {
public:
    std::vector<Vector2> turns;
    void OnScroll(PointerEventData& data) override { turns.push_back(data.scrollDelta); }
};

TEST_F(DesktopWindowTest, AWheelTurnReachesTheObjectUnderThePointer) {
    auto& probe = scene.panel->AddComponent<WheelProbe>();
    const SDL_Point at = WindowCentre(*scene.panel);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(desktop->window());
    move.motion.x = at.x;
    move.motion.y = at.y;
    // The motion has to be queued before the wheel, since the wheel event below is given no
    // position: the pointer must already be over the panel when the turn is handled.
    SDL_PushEvent(&move);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(desktop->window());
    wheel.wheel.y = -2;
    // With the normal direction the sign of y is taken as it stands; SDL marks reversed scrolling
    // by the flipped value instead.
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    desktop->Run(2);
    // Two frames run but only one turn was queued, so a second entry would mean that the delta was
    // carried over into the next frame.
    ASSERT_EQ(probe.turns.size(), 1u);
    EXPECT_EQ(probe.turns[0], Vector2(0, -2));
}

// A piece that follows the pointer while dragged and lets hits through to what lies under it,
// and a target that records what was dropped on it.
struct DragPiece final : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
    // The piece stays under the pointer while it is dragged, so it steps out of hit testing until
    // the drag ends and leaves the object beneath it to be found. The object needs a CanvasGroup
    // beside this component, because the result of GetComponent is used directly.
    void OnBeginDrag(PointerEventData&) override { GetComponent<CanvasGroup>()->blocksRaycasts = false; }
    // Moving by the delta keeps the point where the piece was gripped under the pointer, and does
    // not make its centre jump there.
    void OnDrag(PointerEventData& data) override { transform().SetPosition(transform().position() + Vector3(data.delta)); }
    void OnEndDrag(PointerEventData&) override { GetComponent<CanvasGroup>()->blocksRaycasts = true; }
};
struct DropTarget final : Behaviour, IDropHandler {
    std::string dropped;
    // The "?" tells a drop that came without a dragged object from no drop at all, which leaves
    // the string empty.
    void OnDrop(PointerEventData& data) override { dropped = data.pointerDrag ? data.pointerDrag->name() : "?"; }
};

TEST_F(DesktopWindowTest, AMouseDragCarriesAnObjectAndDropsItOnTheOneUnderTheRelease) {
    auto* canvas = GameObject::Find("Canvas");
    // The piece's centre is at (280, 180) and the target's at (140, 30), so each of the four moves
    // below covers (-35, -37.5).
    auto& piece = AddImage(*canvas, "Piece", {.rect = {.position = {120, 60}, .size = {30, 30}}, .color = Orange}).gameObject();
    AddCanvasGroup(piece);
    piece.AddComponent<DragPiece>();
    auto& target = AddImage(*canvas, "Target", {.rect = {.position = {-20, -90}, .size = {50, 50}}, .color = Teal}).gameObject();
    auto& drops = target.AddComponent<DropTarget>();
    desktop->Run(2);

    using Mouse = DesktopPlayer::Mouse;
    const Vector2 from = ScreenCenter(piece), to = ScreenCenter(target);
    desktop->PushMouse(Mouse::Press, desktop->WindowPoint(from));
    // Here a frame runs after the press and after each move, unlike the test that queues a whole
    // drag at once, so the drag has to carry on from frame to frame.
    desktop->Run(1);
    for (int step = 1; step <= 4; ++step) {
        desktop->PushMouse(Mouse::Move, desktop->WindowPoint(from + (to - from) * (static_cast<float>(step) / 4)));
        desktop->Run(1);
    }
    desktop->PushMouse(Mouse::Release, desktop->WindowPoint(to));
    desktop->Run(2);
    EXPECT_EQ(drops.dropped, "Piece");
    // The deltas of the moves add up to the whole way from press to release, so rounding single
    // steps to pixels does not pile up and a margin of 1.5 is enough.
    EXPECT_NEAR(ScreenCenter(piece).x, ScreenCenter(target).x, 1.5f) << "the piece followed the mouse";
}

TEST_F(DesktopWindowTest, TypedTextBackspaceAndReturnEditTheFocusedField) {
    PushClick(desktop->window(), WindowCentre(scene.field->gameObject()));
    desktop->Run(2);
    // Typing needs a focused field; without focus the checks below would fail for a reason that
    // has nothing to do with editing.
    ASSERT_TRUE(scene.field->isFocused());
    PushText(desktop->window(), "ann");
    PushText(desktop->window(), "ie");
    PushKey(desktop->window(), SDLK_BACKSPACE);
    // Text and key events wait in the same queue and must take effect in the order they were
    // pushed: "ann" and "ie" make "annie", Backspace leaves "anni", and Return ends the edit,
    // which fires onEndEdit and drops the focus.
    PushKey(desktop->window(), SDLK_RETURN);
    desktop->Run(2);
    EXPECT_EQ(scene.field->text(), "anni");
    EXPECT_EQ(scene.endedWith, "anni");
    EXPECT_FALSE(scene.field->isFocused());
}

TEST_F(DesktopWindowTest, AStillScreenIsNotDrawnAgainButEveryChangeAndMovementIs) {
    std::int64_t drawn = desktop->framesDrawn();
    desktop->Run(20);
    EXPECT_EQ(desktop->framesDrawn(), drawn) << "nothing changed, nothing to draw";

    // A change is drawn once, in the frame it happens.
    scene.swatch->GetComponent<Image>()->color = Orange;
    desktop->Run(1);
    EXPECT_EQ(desktop->framesDrawn(), drawn + 1);
    desktop->Run(5);
    EXPECT_EQ(desktop->framesDrawn(), drawn + 1);
    {
        SDL_Point p = WindowCentre(*scene.swatch);
        p.x -= 15;
        p.y += 15;
        std::vector<Uint8> pixels(4);
        SDL_Rect one{p.x, p.y, 1, 1};
        ASSERT_EQ(SDL_RenderReadPixels(desktop->renderer(), &one, SDL_PIXELFORMAT_RGBA32, pixels.data(), 4), 0);
        Color seen{pixels[0] / 255.0f, pixels[1] / 255.0f, pixels[2] / 255.0f, 1};
        EXPECT_TRUE(Near(seen, Orange)) << "the window keeps the last picture: " << Show(seen);
    }

    // What moves is drawn every frame it moves: a label's text, an object sliding along.
    scene.label->GetComponent<Text>()->SetText("Hello again");
    desktop->Run(1);
    EXPECT_EQ(desktop->framesDrawn(), drawn + 2);
    for (int i = 1; i <= 10; ++i) {
        scene.panel->transform().SetLocalPosition({-100.0f + static_cast<float>(i), -60, 0});
        desktop->Run(1);
    }
    EXPECT_EQ(desktop->framesDrawn(), drawn + 12);
}

TEST_F(DesktopWindowTest, TheWindowShowsTheCanvasTheRightWayUp) {
    desktop->Draw();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(desktop->renderer(), &w, &h);
    // Once the output has exactly the screen's size, window points are also pixel positions, and
    // the index computed below stays inside the buffer.
    ASSERT_EQ(w, ScreenWidth);
    ASSERT_EQ(h, ScreenHeight);
    std::vector<Uint8> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    ASSERT_EQ(SDL_RenderReadPixels(desktop->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4), 0) << SDL_GetError();
    // The swatch's lower left quarter (the panel covers its upper right).
    SDL_Point p = WindowCentre(*scene.swatch);
    // From the centre at window point (40, 200) this goes to (25, 215), left and down, since
    // window y grows downward. If the picture were upside down, the swatch would be near the top
    // of the window and this pixel would not be teal.
    p.x -= 15;
    p.y += 15;
    // Rows lie one after another without padding, as the pitch of w * 4 asked for above, with four
    // bytes to a pixel. RGBA32 gives the bytes in the order red, green, blue, alpha on every
    // platform.
    const Uint8* px = &pixels[(static_cast<std::size_t>(p.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(p.x)) * 4];
    Color seen{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
    EXPECT_TRUE(Near(seen, Teal)) << Show(seen);
}

TEST_F(DesktopWindowTest, TheWindowDrawsInSoftwareWithoutLoadingAGlDriver) {
    desktop->Run(2);
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(desktop->renderer(), &info), 0);
    EXPECT_STREQ(info.name, "software");
    // On Linux this file lists what is mapped into the process. The renderer's name alone would
    // not show a GL library that was loaded along the way without being drawn with. The list
    // covers the whole process, so a library loaded by an earlier test in the same run would show
    // up too.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        for (const char* driver : {"libGL.so", "libGLX", "libEGL", "_dri.so", "libLLVM"})
            EXPECT_EQ(line.find(driver), std::string::npos) << line;
}

TEST_F(DesktopWindowTest, ClosingTheWindowAsksTheApplicationToQuit) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    desktop->Run(100);
    EXPECT_TRUE(desktop->Closed());
    EXPECT_TRUE(scene.player.QuitRequested());
    // SetUp has already run three frames, so of the hundred asked for here at most one may run
    // before the loop stops.
    EXPECT_LE(desktop->framesRun(), 4) << "no frame runs once the window is closed";
}

TEST_F(DesktopWindowTest, FramesRunOnRealTimeFromTodaysDate) {
    std::int64_t before = scene.player.runtime().unscaledNanoseconds();
    desktop->Run(2);
    EXPECT_GT(scene.player.runtime().unscaledNanoseconds(), before);
    TimeSpan offset = Clock::Current().UtcNow() - RealClock().UtcNow();
    // The two clocks are read one after the other, and the test cares about the date and not about
    // precision, so a minute's difference is let through.
    EXPECT_LT(std::abs(offset.TotalSeconds()), 60.0) << Clock::Current().UtcNow().ToString();
}

TEST(DesktopWindow, AScreenLargerThanTheDisplayIsShownScaledDownAndClicksStillLand) {
    if (!OpenDisplay()) GTEST_SKIP() << "no X server could be started";
    constexpr int Width = 4000, Height = 3000;  // larger than any display the tests run on
    TinyScene scene(Width, Height);
    DesktopPlayer desktop(scene.player, DesktopTests::TestWindowConfig());
    ASSERT_TRUE(desktop.IsOpen()) << desktop.error();
    int w = 0, h = 0;
    SDL_GetWindowSize(desktop.window(), &w, &h);
    ASSERT_LT(w, Width);
    EXPECT_NEAR(static_cast<double>(w) / h, 4.0 / 3.0, 0.01) << "the screen keeps its shape";
    desktop.Run(2);
    // Where the window shows an object's centre: the whole screen fills the window.
    auto shown = [&](const GameObject& object) {
        Vector2 c = ScreenCenter(object);
        return SDL_Point{static_cast<int>(std::lround(c.x * static_cast<float>(w) / Width)),
                         static_cast<int>(std::lround((Height - c.y) * static_cast<float>(h) / Height))};
    };
    PushClick(desktop.window(), shown(scene.button->gameObject()));
    PushClick(desktop.window(), shown(*scene.swatch));
    desktop.Run(2);
    EXPECT_EQ(scene.clicks, 1);
}

// ---------------------------------------------------------------- painting, no display needed

// Paints the loaded scenes into a memory surface of the screen size. In the window's plain
// 32-bit layout the painter blends see-through fills into the pixels itself; in another the
// renderer does.
struct MemoryScreen {
    explicit MemoryScreen(Uint32 format = SDL_PIXELFORMAT_RGBA32)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, format)), renderer(SDL_CreateSoftwareRenderer(surface)) {}
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    ~MemoryScreen() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Paint(Color background = Palette::Background) {
        DesktopPainter painter(renderer);
        painter.DrawsInto(surface);
        painter.background = background;
        painter.Paint(ScreenWidth, ScreenHeight);
        SDL_RenderPresent(renderer);
    }
    // The pixel at screen coordinates (bottom left origin).
    Color AtScreen(float x, float y) const {
        int column = static_cast<int>(x), row = ScreenHeight - 1 - static_cast<int>(y);
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + row * surface->pitch + column * 4;
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(p), surface->format, &r, &g, &b);
        return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
    }
};

TEST(DesktopPainting, ImagesLandAtTheirRectsInTheirColourThroughGroupAlpha) {
    const Color black = Palette::Background;  // where nothing is drawn
    struct Case {
        const char* what;
        std::function<void(TinyScene&)> change;
        Color swatch;  // seen in the swatch's lower left quarter
        Color panel;   // seen in the middle of the panel
    };
    const Case cases[] = {
        {"as built: the later sibling lies on top", [](TinyScene&) {}, Teal, Orange},
        {"the panel faded out by its group", [](TinyScene& s) { AddCanvasGroup(*s.panel, 0); }, Teal, Teal},
        {"the panel half faded over the swatch", [](TinyScene& s) { AddCanvasGroup(*s.panel, 0.5f); }, Teal,
         {(Teal.r + Orange.r) / 2, (Teal.g + Orange.g) / 2, (Teal.b + Orange.b) / 2, 1}},
        {"the swatch's image disabled", [](TinyScene& s) { s.swatch->GetComponent<Image>()->SetEnabled(false); }, black, Orange},
        {"the canvas disabled", [](TinyScene& s) { s.swatch->parent()->GetComponent<Ui::Canvas>()->SetEnabled(false); }, black, black},
    };
    for (Uint32 format : {static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32), static_cast<Uint32>(SDL_PIXELFORMAT_RGB888)})
        for (const auto& c : cases) {
            TinyScene scene;
            c.change(scene);
            MemoryScreen canvas(format);
            canvas.Paint();
            const std::string what = std::string(c.what) + " (" + SDL_GetPixelFormatName(format) + ")";
            Rect swatch = WorldRect(scene.swatch->transform());
            Color seen = canvas.AtScreen(swatch.xMin + 10, swatch.yMin + 10);
            EXPECT_TRUE(Near(seen, c.swatch)) << what << ": swatch " << Show(seen);
            seen = canvas.AtScreen(ScreenCenter(*scene.panel).x, ScreenCenter(*scene.panel).y);
            EXPECT_TRUE(Near(seen, c.panel)) << what << ": panel " << Show(seen);
        }
}

#if QUENDLE_HAVE_SDL2_IMAGE
// A folder of pictures made for a test, the asset store's content root while it lives.
struct PictureFolder {
    PictureFolder() : previousRoot(Assets::Store::Instance().ContentRoot()) {
        char name[] = "/tmp/quendle-pictures-XXXXXX";
        if (mkdtemp(name)) root = name;
        Assets::Store::Instance().SetContentRoot(root);
    }
    ~PictureFolder() {
        Assets::Store::Instance().SetContentRoot(previousRoot);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;
    // A square PNG (or JPEG, by its name) of one colour.
    void Save(const std::string& name, int side, Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) const {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, r, g, b, a));
        const std::string path = root + "/" + name;
        EXPECT_EQ(name.ends_with(".jpg") ? IMG_SaveJPG(picture, path.c_str(), 95) : IMG_SavePNG(picture, path.c_str()), 0) << name;
        SDL_FreeSurface(picture);
    }
    void Write(const std::string& name, const unsigned char* bytes, std::size_t size) const {
        std::ofstream(root + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    std::filesystem::path previousRoot;
    std::string root;
};
#endif

TEST(DesktopPainting, SpritesAreDrawnFromTheirPngOrJpegPicture) {
#if QUENDLE_HAVE_SDL2_IMAGE
    PictureFolder pictures;
    pictures.Save("orange.png", 8, 255, 128, 0);
    pictures.Save("orange.jpg", 8, 255, 128, 0);
    // A palette picture (orange, black) whose upper half is black, its one transparent colour.
    const unsigned char keyed[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x08, 0x00,
        0x00, 0x00, 0x08, 0x01, 0x03, 0x00, 0x00, 0x00, 0xfe, 0xc1, 0x2c, 0xc8, 0x00, 0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0xff,
        0x80, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x45, 0xa2, 0x91, 0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0xff, 0x00, 0xe5, 0xb7,
        0x30, 0x4a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0x00, 0x81, 0x50, 0x00, 0x00, 0x2f,
        0xe0, 0x03, 0xfd, 0x38, 0x67, 0x27, 0x20, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    pictures.Write("keyed.png", keyed, sizeof keyed);
    for (const char* key : {"orange.png", "orange.jpg", "keyed.png"}) {
        TinyScene scene;
        auto* swatch = scene.swatch->GetComponent<Image>();
        swatch->color = {1, 1, 1, 1};
        swatch->SetSprite(std::make_shared<Assets::Sprite>(Assets::Sprite{key, 8, 8}));
        MemoryScreen canvas;
        canvas.Paint();
        Rect rect = WorldRect(scene.swatch->transform());
        Color seen = canvas.AtScreen(rect.xMin + 10, rect.yMin + 10);
        EXPECT_TRUE(Near(seen, Orange)) << key << ": " << Show(seen);
        if (std::string(key) == "keyed.png") {
            seen = canvas.AtScreen(rect.xMin + 10, rect.yMax - 10);
            EXPECT_TRUE(Near(seen, Palette::Background)) << key << " shows through its transparent half: " << Show(seen);
        }
    }
#else
    GTEST_SKIP() << "built without picture loading";
#endif
}

// A picture that stays on screen at one size is copied from a copy made at that size once it
// has been there a while (an opaque one with its tint in it): the screen looks the same before
// and after, and an animated picture's copy is its frame's, not its image's.
TEST(DesktopPainting, APictureLooksTheSameOnceItsCopyAtTheDrawnSizeIsMade) {
#if QUENDLE_HAVE_SDL2_IMAGE
    PictureFolder pictures;
    pictures.Save("orange.png", 8, 255, 128, 0);
    pictures.Save("orange60.png", 60, 255, 128, 0);
    pictures.Save("teal.png", 8, 0, 128, 128);
    pictures.Save("glass.png", 8, 255, 128, 0, 128);
    struct Case {
        const char* what;
        const char* picture;
        Color tint;
        float groupAlpha;
        bool animated;  // the swatch's animator shows teal.png over the picture, then the picture
    };
    const Case cases[] = {
        {"opaque, larger than it is, in a tint", "orange.png", {0.5f, 1, 1, 1}, 1, false},
        {"opaque, at its own size, in a tint", "orange60.png", {1, 0.5f, 0.5f, 1}, 1, false},
        {"with transparency, larger, half faded", "glass.png", {1, 1, 1, 1}, 0.5f, false},
        {"animated: one frame, then another", "orange.png", {1, 1, 1, 1}, 1, true},
    };
    for (const auto& c : cases) {
        TinyScene scene;
        auto* swatch = scene.swatch->GetComponent<Image>();
        swatch->color = c.tint;
        swatch->SetSprite(std::make_shared<Assets::Sprite>(Assets::Sprite{c.picture, 8, 8}));
        if (c.groupAlpha < 1) AddCanvasGroup(*scene.swatch, c.groupAlpha);
        Animator* animator = nullptr;
        if (c.animated) {
            auto controller = std::make_shared<AnimatorController>();
            controller->states = {{"Teal", 1, true, {}, {"teal.png"}}, {"Picture", 1, true, {}, {c.picture}}};
            animator = &scene.swatch->AddComponent<Animator>();
            animator->SetRuntimeAnimatorController(controller);
        }
        MemoryScreen canvas;
        DesktopPainter painter(canvas.renderer);
        const Rect rect = WorldRect(scene.swatch->transform());
        auto paint = [&] {
            painter.Invalidate();
            painter.Paint(ScreenWidth, ScreenHeight);
            SDL_RenderPresent(canvas.renderer);
            return canvas.AtScreen(rect.xMin + 30, rect.yMin + 30);
        };
        const Color first = paint();
        Color later = first;
        for (int i = 0; i < 40; ++i) later = paint();
        EXPECT_TRUE(Near(later, first)) << c.what << ": first " << Show(first) << ", later " << Show(later);
        if (animator) {
            animator->Play("Picture");
            const Color shown = paint();
            EXPECT_TRUE(Near(shown, Orange)) << c.what << ": the second frame shows " << Show(shown);
        }
    }
#else
    GTEST_SKIP() << "built without picture loading";
#endif
}

// Pictures a scene loads are decoded ahead on the painter's thread: each is drawn as it would
// be decoded at its first paint, whether it was decoded by then, still queued or pushed out by
// the many asked for and never shown.
TEST(DesktopPainting, PicturesDecodedAheadOfTheirPaintLookAsTheirFiles) {
#if QUENDLE_HAVE_SDL2_IMAGE
    PictureFolder pictures;
    pictures.Save("orange.png", 8, 255, 128, 0);
    pictures.Save("glass.png", 8, 255, 128, 0, 128);
    for (int i = 0; i < 20; ++i) pictures.Save("unseen" + std::to_string(i) + ".png", 8, 10, 200, 10);
    struct Case {
        const char* what;
        const char* picture;
        int unseenBefore, unseenAfter;  // pictures asked for and never drawn
        bool decodedBeforePaint;
    };
    const Color glass{(Orange.r + Palette::Background.r) / 2, (Orange.g + Palette::Background.g) / 2, (Orange.b + Palette::Background.b) / 2, 1};
    const Case cases[] = {
        {"decoded before its paint", "glass.png", 0, 0, true},
        {"still queued behind many at its paint", "glass.png", 20, 0, false},
        {"decoded, then many asked for and never drawn", "glass.png", 0, 20, true},
        {"opaque, decoded before its paint", "orange.png", 0, 0, true},
    };
    for (const auto& c : cases) {
        TinyScene scene;
        MemoryScreen canvas;
        DesktopPainter painter(canvas.renderer);
        scene.swatch->GetComponent<Image>()->color = {1, 1, 1, 1};
        std::vector<std::shared_ptr<Assets::Load<Assets::Sprite>>> unseen;
        for (int i = 0; i < c.unseenBefore; ++i) unseen.push_back(Assets::Store::Instance().LoadSprite("unseen" + std::to_string(i) + ".png"));
        LoadPictureInto(*scene.swatch, c.picture);
        for (int i = 0; i < c.unseenAfter; ++i) unseen.push_back(Assets::Store::Instance().LoadSprite("unseen" + std::to_string(i) + ".png"));
        scene.player.RunFrames(2);
        ASSERT_TRUE(scene.swatch->GetComponent<Image>()->HasSprite()) << c.what;
        if (c.decodedBeforePaint) painter.FinishDecoding();
        painter.Paint(ScreenWidth, ScreenHeight);
        SDL_RenderPresent(canvas.renderer);
        const Rect rect = WorldRect(scene.swatch->transform());
        const Color seen = canvas.AtScreen(rect.xMin + 30, rect.yMin + 30);
        EXPECT_TRUE(Near(seen, std::string(c.picture) == "glass.png" ? glass : Orange)) << c.what << ": " << Show(seen);
    }
#else
    GTEST_SKIP() << "built without picture loading";
#endif
}

TEST(DesktopPainting, LabelsAreDrawnInsideTheirRects) {
    if (DesktopPainter::FindFont().empty()) GTEST_SKIP() << "no system font";
    TinyScene scene;
    MemoryScreen canvas;
    // Counts the bright pixels of a rect, sampling at pixel centres. Only red above 0.5 counts, so
    // the faint edges of smoothed glyphs are left out.
    auto inked = [&](const Rect& r) {
        int count = 0;
        for (float y = r.yMin + 0.5f; y < r.yMax; y += 1)
            for (float x = r.xMin + 0.5f; x < r.xMax; x += 1)
                if (canvas.AtScreen(x, y).r > 0.5f) ++count;
        return count;
    };
    // White on the black screen: its glyphs are inside its rect, not below it.
    scene.label->GetComponent<Ui::Text>()->color = {1, 1, 1, 1};
    // An explicit black background keeps undrawn pixels from being counted as ink.
    canvas.Paint({0, 0, 0, 1});
    Rect rect = WorldRect(scene.label->transform());
    EXPECT_GT(inked(rect), 20);
    // The label covers y 190 to 230, so this strip runs from 172 to 189. It stays clear of the
    // text field, whose top edge is at 168 and which could otherwise add bright pixels of its own.
    EXPECT_EQ(inked({rect.xMin, rect.yMin - 18, rect.xMax, rect.yMin - 1}), 0) << "nothing just below the label";
}

TEST(DesktopPainting, SignsTheFaceLacksAreDrawnInTheFallbackFace) {
    if (DesktopPainter::FindFont().empty()) GTEST_SKIP() << "no system font";
    TinyScene scene;
    auto* label = scene.label->GetComponent<Ui::Text>();
    label->color = {1, 1, 1, 1};
    label->fontSize = 36;
    label->alignment = TextAlignment::MiddleCenter;
    Rect rect = WorldRect(scene.label->transform());
    for (const char* sign : {"\u2605", "\u25B2"}) {  // a star and an arrow head: filled shapes
        label->SetText(sign);
        MemoryScreen canvas;
        canvas.Paint({0, 0, 0, 1});
        // The inked box of the sign; a missing glyph's box is hollow in its middle.
        float left = rect.xMax, right = rect.xMin, bottom = rect.yMax, top = rect.yMin;
        for (float y = rect.yMin + 0.5f; y < rect.yMax; y += 1)
            for (float x = rect.xMin + 0.5f; x < rect.xMax; x += 1)
                if (canvas.AtScreen(x, y).r > 0.5f) {
                    left = std::min(left, x), right = std::max(right, x);
                    bottom = std::min(bottom, y), top = std::max(top, y);
                }
        ASSERT_LT(left, right) << sign << " drew nothing";
        EXPECT_GT(canvas.AtScreen((left + right) / 2, (bottom + top) / 2).r, 0.5f) << sign << " is drawn as a missing glyph";
    }
}

TEST(DesktopPainting, AMaskClipsTheGraphicsBelowItToItsRect) {
    const Color halfOver{(Teal.r + Orange.r) / 2, (Teal.g + Orange.g) / 2, (Teal.b + Orange.b) / 2, 1};
    for (Uint32 format : {static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32), static_cast<Uint32>(SDL_PIXELFORMAT_RGB888)})
        for (const bool faded : {false, true}) {
            const std::string what = std::string(SDL_GetPixelFormatName(format)) + (faded ? ", the panel half faded" : "");
            TinyScene scene;
            // A window over the swatch holds the panel, which reaches out of its top right corner.
            auto& window = AddRect(*scene.swatch->parent(), "Window", {.position = {-120, -80}, .size = {60, 60}});
            window.AddComponent<RectMask2D>();
            scene.panel->SetParent(&window, true);
            if (faded) AddCanvasGroup(*scene.panel, 0.5f);
            MemoryScreen canvas(format);
            canvas.Paint();
            Rect panel = WorldRect(scene.panel->transform());
            Color inside = canvas.AtScreen(panel.xMin + 5, panel.yMin + 5);
            Color outside = canvas.AtScreen(panel.xMax - 5, (panel.yMin + panel.yMax) / 2);
            EXPECT_TRUE(Near(inside, faded ? halfOver : Orange)) << what << ": " << Show(inside);
            EXPECT_TRUE(Near(outside, Palette::Background)) << what << ", clipped away: " << Show(outside);
            // What is drawn after the masked objects is drawn whole again: the button, in the look's
            // button colour (at its left edge, clear of the rounded corners and the label).
            Rect button = WorldRect(scene.button->transform());
            Color seen = canvas.AtScreen(button.xMin + 3, (button.yMin + button.yMax) / 2);
            EXPECT_TRUE(Near(seen, Palette::Button)) << what << ": " << Show(seen);
        }
}

}  // namespace

namespace {

// A loading bar as the loading screen builds one: a slider whose value fills it from the left.
TEST(DesktopPainting, ASliderIsFilledFromTheLeftUpToItsValue) {
    for (float value : {0.0f, 0.3f, 0.75f, 1.0f}) {
        HeadlessPlayer player;
        player.runtime().device().screenWidth = ScreenWidth;
        player.runtime().device().screenHeight = ScreenHeight;
        // Set by the builder while LoadScene runs, so it is read only after that call.
        Slider* bar = nullptr;
        player.runtime().RegisterScene("Assets/Tests/Bar", [&](Scene& scene) {
            auto& canvas = scene.CreateObject("Canvas");
            AddCanvas(canvas);
            bar = &AddSlider(canvas, "ProgressBar", {.rect = {.position = {}, .size = {200, 30}}, .value = value});
        });
        player.LoadScene("Bar");
        MemoryScreen screen;
        screen.Paint();
        Rect r = WorldRect(bar->transform());
        float y = (r.yMin + r.yMax) / 2;
        int filled = 0, track = 0;
        // Walks the bar's middle row from x 60.5 to 259.5, one sample per pixel and 200 in all.
        // Pixels that match neither colour are not counted.
        for (float x = r.xMin + 0.5f; x < r.xMax; x += 1) {
            Color seen = screen.AtScreen(x, y);
            if (Near(seen, Palette::Fill)) ++filled;
            else if (Near(seen, Palette::Track)) ++track;
        }
        // The fill is at least as wide as the bar is high, so a little progress still shows.
        float expected = value == 0 ? 0 : std::max(30.0f, 200 * value);
        EXPECT_NEAR(filled, expected, 4) << value;
        // Fill and track together have to make up the whole width, give or take a few blended
        // pixels at the edges, so a gap between them would be noticed.
        EXPECT_NEAR(filled + track, 200, 4) << value;
        // The counts alone would also fit a bar that fills from the right; this sample near the
        // left end settles the direction.
        EXPECT_TRUE(Near(screen.AtScreen(r.xMin + 2, y), value > 0 ? Palette::Fill : Palette::Track)) << value;
    }
}

}  // namespace
