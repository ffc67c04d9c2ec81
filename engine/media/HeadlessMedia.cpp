#include "engine/media/HeadlessMedia.h"

namespace Engine::Media {

namespace {
std::shared_ptr<MediaBackend>& Installed() {
    static std::shared_ptr<MediaBackend> backend;
    return backend;
}
}  // namespace

MediaBackend& Backend() {
    auto& b = Installed();
    if (!b) b = std::make_shared<HeadlessMedia>();
    return *b;
}

void SetBackend(std::shared_ptr<MediaBackend> backend) { Installed() = std::move(backend); }
std::shared_ptr<MediaBackend> InstalledBackend() { return Installed(); }

HeadlessMedia& UseHeadless() {
    auto media = std::make_shared<HeadlessMedia>();
    HeadlessMedia& ref = *media;
    // May destroy the previous backend if nobody else holds it. ref stays valid because moving the
    // pointer does not move the object.
    Installed() = std::move(media);
    return ref;
}

// Changes only the length, so a failure or buffering already scripted for a link survives.
void HeadlessMedia::SetStreamLengths(const std::map<std::string, double>& lengths) {
    for (auto& [link, seconds] : lengths) streams_[link].length = seconds;
}

VideoOpening HeadlessMedia::OpenVideo(const std::string& clipKey, double) {
    videosOpened_.push_back(clipKey);
    VideoOpening o;
    if (auto it = videoErrors_.find(clipKey); it != videoErrors_.end()) o.error = it->second;
    o.stalls = videoStalls_.count(clipKey) > 0;
    return o;
}

StreamOpening HeadlessMedia::OpenStream(const std::string& link) {
    streamsPlayed_.push_back(link);
    StreamScript script;
    if (auto it = streams_.find(link); it != streams_.end()) script = it->second;
    StreamOpening o;
    if (script.kind == StreamScript::Kind::FailsToStart) o.error = script.error.empty() ? "failed" : script.error;
    // Negative means unset: -1 gives the default of 30, while 0 is kept as a real length.
    o.length = script.length >= 0 ? script.length : defaultStreamLength;
    o.bufferSeconds = script.bufferSeconds;
    o.neverPlays = script.kind == StreamScript::Kind::NeverPlays;
    return o;
}

const HeadlessMedia::PageScript& HeadlessMedia::PageFor(const std::string& url) const {
    auto it = pages_.find(url);
    return it == pages_.end() ? defaultPage : it->second;
}

// Closed views are skipped, so their ids act as unknown. The pointer is invalid once webViews_
// grows.
HeadlessMedia::WebViewRecord* HeadlessMedia::View(std::int64_t id) {
    for (auto& v : webViews_)
        if (v.id == id && !v.closed) return &v;
    return nullptr;
}

Outcome HeadlessMedia::CreateWebView(std::int64_t viewId, const std::string& hostObject, ViewFrame frame) {
    if (defaultPage.failure == PageScript::Failure::OnCreate) return Outcome::Fail(defaultPage.error);
    webViews_.push_back({viewId, hostObject, frame, {}, false, false, WebViewEdge::None, 0, false});
    return {};
}

PageOpening HeadlessMedia::LoadPage(std::int64_t viewId, const std::string& url) {
    const PageScript& script = PageFor(url);
    PageOpening o;
    auto* view = View(viewId);
    if (!view) o.error = "The web view is closed.";
    else if (script.failure == PageScript::Failure::OnLoad) o.error = script.error.empty() ? "failed" : script.error;
    else view->loads.push_back(url);
    // Status and delay are filled in even when the load failed, so callers must look at the error
    // first.
    o.status = script.status;
    o.delaySeconds = script.delaySeconds;
    return o;
}

Outcome HeadlessMedia::ShowWebView(std::int64_t viewId, bool fade, WebViewEdge edge, float seconds) {
    auto* view = View(viewId);
    if (!view) return Outcome::Fail("The web view is closed.");
    // The latest successful load decides whether showing fails; with no load yet, the default page
    // does.
    if (!view->loads.empty() && PageFor(view->loads.back()).failure == PageScript::Failure::OnShow)
        return Outcome::Fail(PageFor(view->loads.back()).error);
    if (view->loads.empty() && defaultPage.failure == PageScript::Failure::OnShow) return Outcome::Fail(defaultPage.error);
    view->shown = true;
    view->fade = fade;
    view->edge = edge;
    view->showSeconds = seconds;
    return {};
}

void HeadlessMedia::CloseWebView(std::int64_t viewId) {
    // The record is marked, not erased, so it can still be inspected; closing twice does nothing.
    if (auto* view = View(viewId)) view->closed = true;
}

Outcome HeadlessMedia::OpenExternalBrowser(const std::string& url) {
    if (!externalBrowserError.empty()) return Outcome::Fail(externalBrowserError);
    externalUrls_.push_back(url);
    return {};
}

}  // namespace Engine::Media
