// The headless media stand-in: records every sound, stream, page and browser request, and plays
// clips, links and pages from small scripts (a link's length from a table or the default).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/media/MediaBackend.h"

namespace Engine::Media {

// Stands in for a real media platform by pairing scripts with records. Scripts are stored
// beforehand under a link, clip key or page address, and setting one again replaces the earlier
// one. Components then call the backend overrides, which take in their requests, and the const
// accessors show what was recorded. Sound needs no script: its four overrides only append to
// lists, since AudioSource keeps its own time.
class HeadlessMedia final : public MediaBackend {
public:
    // --- scripts
    struct StreamScript {
        enum class Kind { Plays, FailsToStart, NeverPlays };
        Kind kind = Kind::Plays;
        double length = -1;  // negative: defaultStreamLength
        double bufferSeconds = 0;
        // Filled in even when kind is Plays, unlike StreamOpening::error, where an empty text
        // means the stream starts.
        std::string error = "The video could not be started.";
    };
    struct PageScript {
        // OnCreate can only come from defaultPage, because CreateWebView is given no address to
        // look a script up by.
        enum class Failure { None, OnCreate, OnLoad, OnShow };
        // An HTTP error page is a status such as 404 with failure left at None; PageOpening
        // likewise keeps status apart from error.
        int status = 200;
        double delaySeconds = 0;
        Failure failure = Failure::None;
        std::string error = "The web view is not available.";
    };

    double defaultStreamLength = 30;
    void SetStream(const std::string& link, StreamScript script) { streams_[link] = std::move(script); }
    // The table of link lengths (seconds), as a settings file would give it.
    void SetStreamLengths(const std::map<std::string, double>& lengths);

    // Only turns stalling on. Stalls and errors sit in separate maps, so one clip key can have
    // both.
    void SetVideoStalls(const std::string& clipKey) { videoStalls_[clipKey] = true; }
    void SetVideoFails(const std::string& clipKey, std::string error) { videoErrors_[clipKey] = std::move(error); }

    PageScript defaultPage;
    // Scripts apply to a page by its exact address; the web view's creation uses the default's failure.
    void SetPage(const std::string& url, PageScript script) { pages_[url] = std::move(script); }
    std::string externalBrowserError;  // non-empty: opening the external browser fails

    // --- records
    struct WebViewRecord {
        // The viewId the component passes in, which is its instance id.
        std::int64_t id = 0;
        std::string hostObject;
        ViewFrame frame;
        // A list, since one view can load several pages in turn.
        std::vector<std::string> loads;
        bool shown = false;
        bool fade = false;
        WebViewEdge edge = WebViewEdge::None;
        float showSeconds = 0;
        bool closed = false;
    };
    // These accessors return the live lists, not snapshots: later calls show up in them and may
    // invalidate iterators, so copy a list to compare before and after.
    const std::vector<AudioPlay>& audioPlays() const { return audioPlays_; }
    const std::vector<std::int64_t>& audioStops() const { return audioStops_; }
    const std::vector<std::int64_t>& audioPauses() const { return audioPauses_; }
    const std::vector<std::int64_t>& audioResumes() const { return audioResumes_; }
    const std::vector<std::string>& streamsPlayed() const { return streamsPlayed_; }
    const std::vector<std::string>& streamsStopped() const { return streamsStopped_; }
    const std::vector<std::string>& videosOpened() const { return videosOpened_; }
    const std::vector<WebViewRecord>& webViews() const { return webViews_; }
    const std::vector<std::string>& externalBrowserUrls() const { return externalUrls_; }

    // --- backend
    void AudioStarted(const AudioPlay& play) override { audioPlays_.push_back(play); }
    // Matches AudioPlay::sourceId. Playing a source twice while its clip still sounds gives two
    // plays and one stop; a clip that simply runs out adds no stop.
    void AudioStopped(std::int64_t sourceId) override { audioStops_.push_back(sourceId); }
    void AudioPaused(std::int64_t sourceId) override { audioPauses_.push_back(sourceId); }
    void AudioResumed(std::int64_t sourceId) override { audioResumes_.push_back(sourceId); }
    VideoOpening OpenVideo(const std::string& clipKey, double length) override;
    StreamOpening OpenStream(const std::string& link) override;
    void StreamStopped(const std::string& link) override { streamsStopped_.push_back(link); }
    Outcome CreateWebView(std::int64_t viewId, const std::string& hostObject, ViewFrame frame) override;
    PageOpening LoadPage(std::int64_t viewId, const std::string& url) override;
    Outcome ShowWebView(std::int64_t viewId, bool fade, WebViewEdge edge, float seconds) override;
    void CloseWebView(std::int64_t viewId) override;
    Outcome OpenExternalBrowser(const std::string& url) override;

private:
    WebViewRecord* View(std::int64_t id);
    const PageScript& PageFor(const std::string& url) const;

    std::map<std::string, StreamScript> streams_;
    std::map<std::string, bool> videoStalls_;
    std::map<std::string, std::string> videoErrors_;
    std::map<std::string, PageScript> pages_;

    std::vector<AudioPlay> audioPlays_;
    // Separate lists keep the order within one kind of event but not between kinds, so they cannot
    // tell whether a pause came before another source's stop.
    std::vector<std::int64_t> audioStops_, audioPauses_, audioResumes_;
    std::vector<std::string> streamsPlayed_, streamsStopped_, videosOpened_;
    // Records move when the vector grows, so a pointer to one must not be kept across the adding
    // of another view.
    std::vector<WebViewRecord> webViews_;
    std::vector<std::string> externalUrls_;
};

}  // namespace Engine::Media
