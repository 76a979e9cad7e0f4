#pragma once
// The simulated Android host behind platform/android.h.
//
// It offers one class, "com.schoolrun.engine.GamePlayer", whose static field
// "currentActivity" is the activity. The activity understands:
//   "GameVideo1" (one argument: the reward kind in decimal)  a rewarded video; when it has
//       been watched to the end the host sends ("AndroidObj", "AdSuccessCallBack", the same
//       text) through Engine::post_host_message;
//   "InsertScreen"  an interstitial advert; nothing comes back;
//   "KeFu"          customer service: a note in the debug log;
//   "MoreGame"      opens the store page of our other games (open_url);
//   "Quit"          asks the application to quit.
// Any other class, field or method is an EngineError. Every call is traced "host_call"
// (method, args).
//
// Headless runs answer rewarded videos by policy: Watch plays the video for its length in
// the engine's real time, the game running on (5 s unless set; 0 sends the answer at once,
// for the next frame), Skip and None send nothing; they never show an interstitial, as
// nobody would close it. In interactive mode (the window) the overlays wait for the player
// instead, and the window steps no engine frame while one shows: it hands the host the
// time that passes (advance_overlay). A rewarded video counts down by that time and is
// watched when it reaches 0 (or watch_to_end), skip abandons it; it is always shown, as the
// player asked for it. An interstitial stays until close_interstitial, and is shown only as
// often as the interstitial mode lets it (see InterstitialCap). A new request replaces an
// overlay that is still showing.
//
// The frame loop calls update() at the start of every frame, before host messages go out.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

enum class AdPolicy;

// Which interstitials the window shows: as an advert network caps them, every one asked for,
// or none. A request not shown is still a host call (traced), and nothing comes back.
enum class InterstitialMode { Capped, All, None };

// The cap, in the engine's real time, which is the time played: it stands still while an
// advert covers the game.
struct InterstitialCap {
    std::int64_t gap_ns = 120'000'000'000;         // none shown within this long of the last
    std::int64_t first_after_ns = 60'000'000'000;  // none before this long since the start
};

class DesktopHost {
public:
    explicit DesktopHost(AdPolicy policy);

    void set_policy(AdPolicy policy) { policy_ = policy; }
    AdPolicy policy() const { return policy_; }
    // Real-time length of a rewarded video; 0 answers at once.
    void set_video_ns(std::int64_t ns) { video_ns_ = ns; }
    std::int64_t video_ns() const { return video_ns_; }
    // The window shows the overlays and lets the player decide; the policy is then unused.
    void set_interactive(bool interactive) { interactive_ = interactive; }
    bool interactive() const { return interactive_; }
    void set_interstitials(InterstitialMode mode, InterstitialCap cap = {}) {
        interstitial_mode_ = mode;
        cap_ = cap;
    }
    InterstitialMode interstitial_mode() const { return interstitial_mode_; }
    const InterstitialCap& interstitial_cap() const { return cap_; }
    // Told of every rewarded video watched to the end in interactive mode, as its answer is
    // sent (a recording writes the answer down). Empty: nobody is told.
    void set_watched_listener(std::function<void(const std::string& kind)> listener) {
        watched_listener_ = std::move(listener);
    }
    // The page "MoreGame" opens.
    void set_more_games_url(std::string url) { more_games_url_ = std::move(url); }
    const std::string& more_games_url() const { return more_games_url_; }

    // The host side of platform/android.h. Ids are positive; unknown names throw EngineError.
    int open_class(std::string_view class_name) const;
    int static_object(int class_id, std::string_view field) const;
    void call(int object_id, std::string_view method, const std::vector<std::string>& args);

    // Finishes a rewarded video of a headless run whose time has come.
    void update();
    // Real time passing while an overlay shows in interactive mode (the game stands still):
    // a rewarded video that has run its length is watched.
    void advance_overlay(std::int64_t real_ns);

    // The overlay the window shows.
    enum class Overlay { None, RewardedVideo, Interstitial };
    Overlay overlay() const { return overlay_; }
    // Seconds of the rewarded video still to watch (0 when none is showing).
    float seconds_left() const;
    // Seconds the overlay showing has been up in interactive mode (what its animation shows).
    float overlay_seconds() const { return static_cast<float>(static_cast<double>(overlay_shown_ns_) * 1e-9); }
    // The reward kind text of the rewarded video showing ("" when none).
    const std::string& reward_kind() const { return reward_kind_; }
    // The rewarded video is watched to the end now: the answer is sent.
    void watch_to_end();
    // The rewarded video is abandoned: nothing is sent.
    void skip();
    void close_interstitial();

private:
    void request_video(const std::string& kind);
    void request_interstitial();
    void finish_video();

    AdPolicy policy_;
    std::int64_t video_ns_ = 5'000'000'000;
    bool interactive_ = false;
    std::string more_games_url_ = "https://play.google.com/store/apps/developer?id=SchoolRun";
    Overlay overlay_ = Overlay::None;
    std::string reward_kind_;
    std::int64_t video_end_ns_ = 0;      // headless: the engine's real time the video ends at
    std::int64_t overlay_shown_ns_ = 0;  // interactive: how long the overlay has been up
    InterstitialMode interstitial_mode_ = InterstitialMode::Capped;
    InterstitialCap cap_;
    std::int64_t last_interstitial_ns_ = -1;  // real time the last one was shown (-1: never)
    std::function<void(const std::string&)> watched_listener_;
};

}  // namespace sr
