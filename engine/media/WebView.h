// An in-app web view on an object, and the external browser. Only https pages are opened, and
// when hosts are configured only pages on those hosts: a page from outside input can never
// steer the view to a script or file address. A page load reports the HTTP status to the
// page-finished listeners from the frame loop (at the earliest the next frame). The view is
// closed with its object, so loading another scene disposes of it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/MediaBackend.h"

namespace Engine::Media {

struct WebPolicy {
    bool httpsOnly = true;
    std::vector<std::string> allowedHosts;  // empty: any host
};
void SetWebPolicy(WebPolicy policy);
const WebPolicy& GetWebPolicy();
// Whether the policy lets the address be opened; the failure says why.
Outcome CheckUrl(const std::string& url);

// Opens the address in the device's browser (the same policy applies).
Outcome OpenExternalBrowser(const std::string& url);

class WebView final : public Behaviour {
public:
    struct Creation {
        WebView* view = nullptr;
        std::string error;
    };
    // Adds a web view to the object, covering the frame (screen pixels); none and the error when
    // the platform cannot make one.
    static Creation Create(GameObject& host, ViewFrame frame);

    Outcome Load(const std::string& url);
    Outcome Show(bool fade, WebViewEdge edge, float seconds);
    void Hide() { shown_ = false; }

    using PageFinished = std::function<void(int status, const std::string& url)>;
    int AddPageFinishedListener(PageFinished listener);
    void RemovePageFinishedListener(int id);

    const std::string& url() const { return url_; }
    bool isLoading() const { return loading_; }
    bool isShown() const { return shown_; }
    ViewFrame frame() const { return frame_; }

    void Update() override;
    void OnDestroy() override;
    // A view whose object never woke is closed when it is freed.
    ~WebView() override;

private:
    ViewFrame frame_;
    bool created_ = false;
    std::string url_;
    bool loading_ = false;
    bool shown_ = false;
    int status_ = 0;
    std::int64_t loadFrame_ = -1;
    std::int64_t loadNs_ = 0;
    std::int64_t delayNs_ = 0;
    std::vector<std::pair<int, PageFinished>> listeners_;
    int nextId_ = 1;
};

}  // namespace Engine::Media
