/*
 * Checks page addresses against one process-wide policy and hands those that pass to the platform
 * backend, for an in-app view or the external browser. A view has to come from Create, since Load
 * and Show refuse until created_ is set. Load keeps the status and delay the backend answered
 * with, and a later Update gives the status to the listeners. The instance id ties a view's
 * backend calls together.
 */
#include "engine/media/WebView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine::Media {

namespace {
WebPolicy& Policy() {
    static WebPolicy policy;
    return policy;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, so the char goes through unsigned
    // char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The host of an http(s) address (without user, port or path), lower case; "" when malformed.
std::string HostOf(const std::string& url, std::size_t schemeEnd) {
    std::size_t end = url.find_first_of("/?#", schemeEnd);
    std::string authority = url.substr(schemeEnd, end == std::string::npos ? std::string::npos : end - schemeEnd);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (auto colon = authority.find(':'); colon != std::string::npos) authority.resize(colon);
    return Lower(authority);
}
}  // namespace

void SetWebPolicy(WebPolicy policy) { Policy() = std::move(policy); }
const WebPolicy& GetWebPolicy() { return Policy(); }

Outcome CheckUrl(const std::string& url) {
    // Compared as unsigned, so bytes of 128 and above, as in UTF-8 text, do not count as negative
    // and fail the test.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return Outcome::Fail("The address holds spaces or control characters.");
    std::string lower = Lower(url);
    std::size_t schemeEnd;
    // rfind from position 0 can match only at the start, which makes it a prefix test. schemeEnd
    // is the length of the prefix, 8 or 7, and so the index where the host part begins.
    if (lower.rfind("https://", 0) == 0) schemeEnd = 8;
    else if (!Policy().httpsOnly && lower.rfind("http://", 0) == 0) schemeEnd = 7;
    else return Outcome::Fail("Only https pages may be opened.");
    std::string host = HostOf(url, schemeEnd);
    if (host.empty()) return Outcome::Fail("The address has no host.");
    auto& allowed = Policy().allowedHosts;
    // Whole names are compared, without regard to case; listing a host does not admit its
    // subdomains.
    if (!allowed.empty() && std::none_of(allowed.begin(), allowed.end(), [&](const std::string& h) { return Lower(h) == host; }))
        return Outcome::Fail("The host " + host + " is not one of the configured hosts.");
    return {};
}

Outcome OpenExternalBrowser(const std::string& url) {
    if (auto check = CheckUrl(url); !check) return check;
    return Backend().OpenExternalBrowser(url);
}

WebView::Creation WebView::Create(GameObject& host, ViewFrame frame) {
    auto& view = host.AddComponent<WebView>();
    view.frame_ = frame;
    // The component has to exist first, because its instance id names the view. When this fails it
    // is destroyed with created_ still false, so no CloseWebView is sent for a view that was never
    // made.
    Outcome made = Backend().CreateWebView(view.GetInstanceID(), host.name(), frame);
    if (!made) {
        DestroyImmediate(&view);
        return {nullptr, made.error};
    }
    view.created_ = true;
    return {&view, {}};
}

Outcome WebView::Load(const std::string& url) {
    if (!created_) return Outcome::Fail("The web view was not created.");
    if (auto check = CheckUrl(url); !check) return check;
    PageOpening opening = Backend().LoadPage(GetInstanceID(), url);
    if (!opening.error.empty()) return Outcome::Fail(opening.error);
    // Nothing is changed until the backend has accepted the page, so a refused Load leaves the
    // earlier page and its pending report alone. An accepted one replaces a report still pending.
    url_ = url;
    loading_ = true;
    status_ = opening.status;
    loadFrame_ = Runtime::Current().frameCount();
    loadNs_ = Runtime::Current().unscaledNanoseconds();
    delayNs_ = static_cast<std::int64_t>(std::llround(std::max(0.0, opening.delaySeconds) * 1e9));
    return {};
}

Outcome WebView::Show(bool fade, WebViewEdge edge, float seconds) {
    if (!created_) return Outcome::Fail("The web view was not created.");
    Outcome shown = Backend().ShowWebView(GetInstanceID(), fade, edge, seconds);
    if (shown) shown_ = true;
    return shown;
}

int WebView::AddPageFinishedListener(PageFinished listener) {
    // Ids are not reused, so an old id cannot remove a newer listener.
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void WebView::RemovePageFinishedListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void WebView::Update() {
    if (!loading_) return;
    Runtime& rt = Runtime::Current();
    if (rt.frameCount() <= loadFrame_ || rt.unscaledNanoseconds() - loadNs_ < delayNs_) return;
    // Cleared before the listeners run, so a Load made by one of them stays pending for a later
    // frame.
    loading_ = false;
    // A copy, because a listener that adds or removes entries would invalidate a loop over
    // listeners_ itself. One removed during the loop is still called this time.
    auto listeners = listeners_;
    std::string url = url_;
    for (auto& l : listeners) l.second(status_, url);
}

void WebView::OnDestroy() {
    if (created_) Backend().CloseWebView(GetInstanceID());
    // Keeps the destructor from closing the same view again.
    created_ = false;
}

WebView::~WebView() {
    if (created_) Backend().CloseWebView(GetInstanceID());
}

}  // namespace Engine::Media
