// The desktop player on a virtual X server: pointer and keyboard input through SDL's event
// queue reach the user-interface layer, and what is drawn lands where the canvas says. Tests
// that need a window start their own Xvfb (or use the display there is) and are skipped when
// neither can be had; the painting tests draw into a memory surface and need no display.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/backend/DesktopPainter.h"
#include "engine/backend/DesktopPlayer.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Build.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Raycast.h"

extern char** environ;

using namespace Engine;
using namespace Engine::Ui;

namespace {

constexpr int ScreenWidth = 320, ScreenHeight = 240;
constexpr Color Teal{0.0f, 0.5f, 0.5f, 1.0f};
constexpr Color Orange{1.0f, 0.5f, 0.0f, 1.0f};

// An X server for the window tests: a private Xvfb when one can be started (it tells its
// display number through a pipe once it takes connections), else the display there is.
class VirtualDisplay {
public:
    static bool Ensure() {
        static VirtualDisplay display;
        return display.usable_;
    }

private:
    VirtualDisplay() {
        if (StartXvfb()) return;
        usable_ = std::getenv("DISPLAY") != nullptr;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool StartXvfb() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        int childFd = fcntl(fds[1], F_DUPFD, 10);  // without close-on-exec, for the server
        close(fds[1]);
        if (childFd < 0) {
            close(fds[0]);
            return false;
        }
        std::string fd = std::to_string(childFd);
        // -noreset: the server stays up between one window and the next.
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(childFd);
        if (spawned != 0) {
            pid_ = -1;
            close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        // The server writes its number and a newline when it is ready; ten seconds at most.
        while (poll(&p, 1, 10'000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty() || c != '\n') {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        usable_ = true;
        return true;
    }

    pid_t pid_ = -1;
    bool usable_ = false;
};

// A small screen: a teal swatch at the bottom left, an orange panel over the top right corner
// of it, a label, a counting button and a text field.
struct TinyScene {
    HeadlessPlayer player;
    int clicks = 0;
    std::string endedWith;
    GameObject* swatch = nullptr;
    GameObject* panel = nullptr;
    GameObject* label = nullptr;
    Button* button = nullptr;
    InputField* field = nullptr;

    explicit TinyScene(int width = ScreenWidth, int height = ScreenHeight) {
        player.runtime().device().screenWidth = width;
        player.runtime().device().screenHeight = height;
        player.runtime().RegisterScene("Assets/Tests/TinyScene", [this](Scene& scene) {
            auto& canvas = scene.CreateObject("Canvas");
            AddCanvas(canvas);
            // Positions are from the screen centre (the canvas pivot).
            swatch = &AddImage(canvas, "Swatch", {.rect = {.position = {-120, -80}, .size = {60, 60}}, .color = Teal}).gameObject();
            panel = &AddImage(canvas, "Panel", {.rect = {.position = {-100, -60}, .size = {40, 40}}, .color = Orange}).gameObject();
            label = &AddText(canvas, "Label", "Hello", {.rect = {.position = {0, 90}, .size = {200, 40}}, .fontSize = 24}).gameObject();
            button = &AddButton(canvas, "CountButton", {.rect = {.position = {80, -40}, .size = {100, 40}}, .label = "Count"});
            button->onClick.AddListener([this] { ++clicks; });
            field = &AddInputField(canvas, "NameField", {.rect = {.position = {0, 30}, .size = {200, 36}}});
            field->onEndEdit.AddListener([this](const std::string& text) { endedWith = text; });
        });
        player.LoadScene("TinyScene");
    }
};

// Window pixels (top left origin) of an object's centre.
SDL_Point WindowCentre(const GameObject& object) {
    Vector2 c = ScreenCenter(object);
    return {static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(ScreenHeight - c.y))};
}

void PushMouse(SDL_Window* window, Uint32 type, SDL_Point at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = at.x;
        e.motion.y = at.y;
    } else {
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
    }
    SDL_PushEvent(&e);
}

void PushClick(SDL_Window* window, SDL_Point at) {
    PushMouse(window, SDL_MOUSEBUTTONDOWN, at);
    PushMouse(window, SDL_MOUSEBUTTONUP, at);
}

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
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
}

bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

std::string Show(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool OpenDisplay() {
    if (!VirtualDisplay::Ensure()) return false;
#if defined(__SANITIZE_ADDRESS__)
    // A GL driver is loaded and unloaded with every window, and what it keeps cannot be
    // told apart from a leak once it is gone: sanitizer builds draw in software.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#endif
    return true;
}

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OpenDisplay()) GTEST_SKIP() << "no X server could be started";
        desktop = std::make_unique<DesktopPlayer>(scene.player, DesktopConfig{.vsync = false, .paceFrames = false});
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

// A piece that follows the pointer while dragged and lets hits through to what lies under it,
// and a target that records what was dropped on it.
struct DragPiece final : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
    void OnBeginDrag(PointerEventData&) override { GetComponent<CanvasGroup>()->blocksRaycasts = false; }
    void OnDrag(PointerEventData& data) override { transform().SetPosition(transform().position() + Vector3(data.delta)); }
    void OnEndDrag(PointerEventData&) override { GetComponent<CanvasGroup>()->blocksRaycasts = true; }
};
struct DropTarget final : Behaviour, IDropHandler {
    std::string dropped;
    void OnDrop(PointerEventData& data) override { dropped = data.pointerDrag ? data.pointerDrag->name() : "?"; }
};

TEST_F(DesktopWindowTest, AMouseDragCarriesAnObjectAndDropsItOnTheOneUnderTheRelease) {
    auto* canvas = GameObject::Find("Canvas");
    auto& piece = AddImage(*canvas, "Piece", {.rect = {.position = {120, 60}, .size = {30, 30}}, .color = Orange}).gameObject();
    AddCanvasGroup(piece);
    piece.AddComponent<DragPiece>();
    auto& target = AddImage(*canvas, "Target", {.rect = {.position = {-20, -90}, .size = {50, 50}}, .color = Teal}).gameObject();
    auto& drops = target.AddComponent<DropTarget>();
    desktop->Run(2);

    SDL_Point from = WindowCentre(piece), to = WindowCentre(target);
    PushMouse(desktop->window(), SDL_MOUSEBUTTONDOWN, from);
    desktop->Run(1);
    for (int step = 1; step <= 4; ++step) {
        PushMouse(desktop->window(), SDL_MOUSEMOTION,
                  {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
        desktop->Run(1);
    }
    PushMouse(desktop->window(), SDL_MOUSEBUTTONUP, to);
    desktop->Run(2);
    EXPECT_EQ(drops.dropped, "Piece");
    EXPECT_NEAR(ScreenCenter(piece).x, ScreenCenter(target).x, 1.5f) << "the piece followed the mouse";
}

TEST_F(DesktopWindowTest, TypedTextBackspaceAndReturnEditTheFocusedField) {
    PushClick(desktop->window(), WindowCentre(scene.field->gameObject()));
    desktop->Run(2);
    ASSERT_TRUE(scene.field->isFocused());
    PushText(desktop->window(), "ann");
    PushText(desktop->window(), "ie");
    PushKey(desktop->window(), SDLK_BACKSPACE);
    PushKey(desktop->window(), SDLK_RETURN);
    desktop->Run(2);
    EXPECT_EQ(scene.field->text(), "anni");
    EXPECT_EQ(scene.endedWith, "anni");
    EXPECT_FALSE(scene.field->isFocused());
}

TEST_F(DesktopWindowTest, TheWindowShowsTheCanvasTheRightWayUp) {
    desktop->Draw();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(desktop->renderer(), &w, &h);
    ASSERT_EQ(w, ScreenWidth);
    ASSERT_EQ(h, ScreenHeight);
    std::vector<Uint8> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    ASSERT_EQ(SDL_RenderReadPixels(desktop->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4), 0) << SDL_GetError();
    // The swatch's lower left quarter (the panel covers its upper right).
    SDL_Point p = WindowCentre(*scene.swatch);
    p.x -= 15;
    p.y += 15;
    const Uint8* px = &pixels[(static_cast<std::size_t>(p.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(p.x)) * 4];
    Color seen{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
    EXPECT_TRUE(Near(seen, Teal)) << Show(seen);
}

TEST_F(DesktopWindowTest, ClosingTheWindowAsksTheApplicationToQuit) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    desktop->Run(100);
    EXPECT_TRUE(desktop->Closed());
    EXPECT_TRUE(scene.player.QuitRequested());
    EXPECT_LE(desktop->framesRun(), 4) << "no frame runs once the window is closed";
}

TEST_F(DesktopWindowTest, FramesRunOnRealTimeFromTodaysDate) {
    std::int64_t before = scene.player.runtime().unscaledNanoseconds();
    desktop->Run(2);
    EXPECT_GT(scene.player.runtime().unscaledNanoseconds(), before);
    TimeSpan offset = Clock::Current().UtcNow() - RealClock().UtcNow();
    EXPECT_LT(std::abs(offset.TotalSeconds()), 60.0) << Clock::Current().UtcNow().ToString();
}

TEST(DesktopWindow, AScreenLargerThanTheDisplayIsShownScaledDownAndClicksStillLand) {
    if (!OpenDisplay()) GTEST_SKIP() << "no X server could be started";
    constexpr int Width = 4000, Height = 3000;  // larger than any display the tests run on
    TinyScene scene(Width, Height);
    DesktopPlayer desktop(scene.player, {.vsync = false, .paceFrames = false});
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

// Paints the loaded scenes into a memory surface of the screen size.
struct MemoryScreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~MemoryScreen() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Paint() {
        DesktopPainter painter(renderer);
        painter.Paint(ScreenHeight);
        SDL_RenderPresent(renderer);
    }
    // The pixel at screen coordinates (bottom left origin).
    Color AtScreen(float x, float y) const {
        int column = static_cast<int>(x), row = ScreenHeight - 1 - static_cast<int>(y);
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + row * surface->pitch + column * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

TEST(DesktopPainting, ImagesLandAtTheirRectsInTheirColourThroughGroupAlpha) {
    const Color black{0, 0, 0, 1};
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
    for (const auto& c : cases) {
        TinyScene scene;
        c.change(scene);
        MemoryScreen canvas;
        canvas.Paint();
        Rect swatch = WorldRect(scene.swatch->transform());
        Color seen = canvas.AtScreen(swatch.xMin + 10, swatch.yMin + 10);
        EXPECT_TRUE(Near(seen, c.swatch)) << c.what << ": swatch " << Show(seen);
        seen = canvas.AtScreen(ScreenCenter(*scene.panel).x, ScreenCenter(*scene.panel).y);
        EXPECT_TRUE(Near(seen, c.panel)) << c.what << ": panel " << Show(seen);
    }
}

TEST(DesktopPainting, LabelsAreDrawnInsideTheirRects) {
    if (DesktopPainter::FindFont().empty()) GTEST_SKIP() << "no system font";
    TinyScene scene;
    MemoryScreen canvas;
    auto inked = [&](const Rect& r) {
        int count = 0;
        for (float y = r.yMin + 0.5f; y < r.yMax; y += 1)
            for (float x = r.xMin + 0.5f; x < r.xMax; x += 1)
                if (canvas.AtScreen(x, y).r > 0.5f) ++count;
        return count;
    };
    // White on the black screen: its glyphs are inside its rect, not below it.
    scene.label->GetComponent<Ui::Text>()->color = {1, 1, 1, 1};
    canvas.Paint();
    Rect rect = WorldRect(scene.label->transform());
    EXPECT_GT(inked(rect), 20);
    EXPECT_EQ(inked({rect.xMin, rect.yMin - 18, rect.xMax, rect.yMin - 1}), 0) << "nothing just below the label";
}

}  // namespace
