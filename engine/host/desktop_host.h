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
// real time (5 s unless set; 0 sends the answer at once, for the next frame), Skip and None
// send nothing. In interactive mode (the window) the overlay waits for the player instead:
// a rewarded video counts down and is watched when it reaches 0 (or watch_to_end), skip
// abandons it; an interstitial stays until close_interstitial. A new request replaces an
// overlay that is still showing.
//
// The frame loop calls update() at the start of every frame, before host messages go out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

enum class AdPolicy;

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
    // The page "MoreGame" opens.
    void set_more_games_url(std::string url) { more_games_url_ = std::move(url); }
    const std::string& more_games_url() const { return more_games_url_; }

    // The host side of platform/android.h. Ids are positive; unknown names throw EngineError.
    int open_class(std::string_view class_name) const;
    int static_object(int class_id, std::string_view field) const;
    void call(int object_id, std::string_view method, const std::vector<std::string>& args);

    // Finishes a rewarded video whose time has come.
    void update();

    // The overlay the window shows.
    enum class Overlay { None, RewardedVideo, Interstitial };
    Overlay overlay() const { return overlay_; }
    // Seconds of the rewarded video still to watch (0 when none is showing).
    float seconds_left() const;
    // The reward kind text of the rewarded video showing ("" when none).
    const std::string& reward_kind() const { return reward_kind_; }
    // The rewarded video is watched to the end now: the answer is sent.
    void watch_to_end();
    // The rewarded video is abandoned: nothing is sent.
    void skip();
    void close_interstitial();

private:
    void request_video(const std::string& kind);
    void finish_video();

    AdPolicy policy_;
    std::int64_t video_ns_ = 5'000'000'000;
    bool interactive_ = false;
    std::string more_games_url_ = "https://play.google.com/store/apps/developer?id=SchoolRun";
    Overlay overlay_ = Overlay::None;
    std::string reward_kind_;
    std::int64_t video_end_ns_ = 0;  // real time when the showing video has been watched
};

}  // namespace sr
