/*
 * Checks the web view against a scripted headless backend: when a page load is reported, which
 * URLs the policy lets through, how each failing step reaches the caller, and when a view is
 * closed. The tests move time on by hand with RunFrame, RunFor and LoadScene, then read the
 * backend's records of views, loads and browser launches. The web policy is global state, so a
 * guard restores it, while the table tests build a new MediaWorld per row so that counts start
 * from zero.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/media/WebView.h"
#include "engine/media/tests/MediaFixture.h"

using namespace Engine;
using namespace Engine::Media;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using MediaTests::MediaTest;
using MediaTests::MediaWorld;

namespace {

// Puts the default policy back, so the tests stay apart.
struct PolicyReset {
    // Being a destructor, this also runs when a failed ASSERT leaves the test early.
    ~PolicyReset() { SetWebPolicy({}); }
};

struct WebViewTest : MediaTest {
    PolicyReset reset;
    // The base class is constructed first, so the fixture's world is there when this object is
    // made.
    GameObject& menu = GameObject::Create("GameSelect");
};

TEST_F(WebViewTest, APageReportsItsStatusFromTheFrameLoop) {
    // Only this URL is scripted; the other page used below gets the default answer, a 200 on the
    // next frame.
    media.SetPage("https://reader.example/books/allaw", {.status = 404, .delaySeconds = 0.5});
    auto made = WebView::Create(menu, {0, 0, 1920, 1080});
    ASSERT_NE(made.view, nullptr) << made.error;
    WebView& view = *made.view;
    std::vector<std::string> finished;
    view.AddPageFinishedListener([&](int status, const std::string& url) { finished.push_back(std::to_string(status) + " " + url); });

    ASSERT_TRUE(view.Load("https://reader.example/books/cat"));
    ASSERT_TRUE(view.Show(false, WebViewEdge::None, 0.4f));
    EXPECT_THAT(finished, IsEmpty()) << "never inside the load call";
    player.RunFrame();
    EXPECT_THAT(finished, ElementsAre("200 https://reader.example/books/cat"));

    ASSERT_TRUE(view.Load("https://reader.example/books/allaw"));
    // 0.4 s is short of the scripted 0.5 s, so nothing new is reported; the next 0.2 s make 0.6 s
    // and bring the 404.
    player.RunFor(0.4);
    EXPECT_EQ(finished.size(), 1u);
    player.RunFor(0.2);
    EXPECT_THAT(finished, ElementsAre("200 https://reader.example/books/cat", "404 https://reader.example/books/allaw"));

    ASSERT_EQ(media.webViews().size(), 1u);
    const auto& record = media.webViews()[0];
    EXPECT_EQ(record.hostObject, "GameSelect");
    EXPECT_FLOAT_EQ(record.frame.width, 1920);
    EXPECT_TRUE(record.shown);
    EXPECT_FALSE(record.fade);
    EXPECT_FLOAT_EQ(record.showSeconds, 0.4f);
    EXPECT_THAT(record.loads, ElementsAre("https://reader.example/books/cat", "https://reader.example/books/allaw"));
}

TEST(WebPolicy, OnlyHttpsPagesOnConfiguredHostsAreOpenedInTheViewOrTheBrowser) {
    PolicyReset reset;
    struct Case {
        const char* url;
        bool opens;
    };
    SetWebPolicy({.httpsOnly = true, .allowedHosts = {"reader.example", "www.quendle.example"}});
    // The accepted rows show that scheme and host ignore case and that an explicit port 443 is
    // fine. In the row with "@", the listed name is only the user part and the real host is
    // evil.example, so it must be refused.
    const Case cases[] = {
        {"https://reader.example/books/cat", true},
        {"HTTPS://Reader.Example:443/books/cat?page=2", true},
        {"https://www.quendle.example", true},
        {"http://reader.example/books/cat", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://evil.example/books", false},
        {"https://reader.example@evil.example/", false},
        {"https://reader.example/books/a b", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        MediaWorld w;
        GameObject& host = GameObject::Create("Menu");
        WebView* view = WebView::Create(host, {0, 0, 100, 100}).view;
        ASSERT_NE(view, nullptr);
        // Both ways out must give the same verdict, and a refused URL must leave no browser launch
        // behind.
        EXPECT_EQ(view->Load(c.url).ok(), c.opens) << c.url;
        EXPECT_EQ(OpenExternalBrowser(c.url).ok(), c.opens) << c.url;
        EXPECT_EQ(w.media.externalBrowserUrls().size(), c.opens ? 1u : 0u) << c.url;
    }
}

TEST(WebViewFailures, AreReportedSoTheCallerCanFallBackToTheExternalBrowser) {
    using Failure = HeadlessMedia::PageScript::Failure;
    // What a game menu does with a reader book: any failure logs and opens the browser instead.
    auto openBook = [](GameObject& host, const std::string& url) -> std::string {
        auto made = WebView::Create(host, {0, 0, 1920, 1080});
        // Each step runs only if the one before succeeded, so step.error at the end belongs to the
        // first failure.
        Outcome step = made.view ? made.view->Load(url) : Outcome::Fail(made.error);
        if (step) step = made.view->Show(false, WebViewEdge::None, 0.4f);
        if (step) return "view";
        OpenExternalBrowser(url);
        return "browser: " + step.error;
    };
    struct Case {
        Failure failure;
        std::string result;
    };
    for (const auto& c : {Case{Failure::None, "view"}, Case{Failure::OnCreate, "browser: no view"},
                          Case{Failure::OnLoad, "browser: no view"}, Case{Failure::OnShow, "browser: no view"}}) {
        MediaWorld w;
        w.media.defaultPage.failure = c.failure;
        w.media.defaultPage.error = "no view";
        GameObject& host = GameObject::Create("Menu");
        EXPECT_EQ(openBook(host, "https://reader.example/books/cat"), c.result);
        EXPECT_EQ(w.media.externalBrowserUrls().size(), c.failure == Failure::None ? 0u : 1u);
        // A view whose load or show failed stays on the object; only a failed creation leaves no
        // component.
        EXPECT_EQ(host.GetComponent<WebView>() != nullptr, c.failure != Failure::OnCreate)
            << "a view that could not be made is not left on the object";
    }
}

TEST_F(WebViewTest, TheViewIsClosedWithItsObjectAndWithItsScene) {
    // The callback fills the scene when it is loaded, so no view exists until LoadScene below.
    player.runtime().RegisterScene("Assets/Scenes/GameSelectStage1.unity", [](Scene& scene) {
        WebView::Create(scene.CreateObject("GameSelect"), {0, 0, 10, 10});
    });
    player.runtime().RegisterScene("Assets/Scenes/Stage1LevelSelectScene.unity", [](Scene&) {});
    player.LoadScene("GameSelectStage1");
    ASSERT_EQ(media.webViews().size(), 1u);
    EXPECT_FALSE(media.webViews()[0].closed);
    player.LoadScene("Stage1LevelSelectScene");
    EXPECT_TRUE(media.webViews()[0].closed);

    GameObject& host = GameObject::Create("Menu");
    WebView::Create(host, {0, 0, 10, 10});
    Destroy(&host);
    player.RunFrame();
    // Records of closed views stay in the list, so the scene's view keeps index 0 and this one is
    // index 1.
    EXPECT_TRUE(media.webViews()[1].closed);
}

}  // namespace
