/*
 * Validates, traces and carries out the calls the game makes to its host, and keeps the single
 * overlay that adverts share. A rewarded video ends through finish_video, reached by a deadline in
 * update when headless, or by counted time in advance_overlay when interactive. The answer is
 * posted to the engine's message queue, so the game hears of it only when a frame delivers it.
 */
#include "engine/host/desktop_host.h"

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/trace.h"
#include "platform/android.h"
#include "platform/application.h"
#include "platform/timing.h"

namespace sr {

namespace {
// Class and object ids are separate sets, so both can be 1. Neither is 0, so a zero id is refused.
constexpr int player_class_id = 1;
constexpr int activity_id = 1;
}  // namespace

DesktopHost::DesktopHost(AdPolicy policy) : policy_(policy) {}

int DesktopHost::open_class(std::string_view class_name) const {
    if (class_name != host_player_class)
        throw EngineError("host: no class named '" + std::string(class_name) + "' (the host offers " +
                          std::string(host_player_class) + ")");
    return player_class_id;
}

int DesktopHost::static_object(int class_id, std::string_view field) const {
    if (class_id != player_class_id) throw EngineError("host: static field read on a class that was never opened");
    if (field != host_activity_field)
        throw EngineError("host: " + std::string(host_player_class) + " has no static field '" + std::string(field) +
                          "'");
    return activity_id;
}

void DesktopHost::call(int object_id, std::string_view method, const std::vector<std::string>& args) {
    if (object_id != activity_id) throw EngineError("host: call of " + std::string(method) + " on no host object");
    auto expect_args = [&](std::size_t count) {
        if (args.size() != count)
            throw EngineError("host: " + std::string(method) + " takes " + std::to_string(count) +
                              " argument(s), got " + std::to_string(args.size()));
    };
    // A method added here also needs its own branch below, since the final else treats whatever is
    // left as Quit. Names and argument counts are checked before tracing, so a rejected call
    // leaves no trace line.
    bool known = method == "GameVideo1" || method == "InsertScreen" || method == "KeFu" || method == "MoreGame" ||
                 method == "Quit";
    if (!known) throw EngineError("host: the activity has no method '" + std::string(method) + "'");
    expect_args(method == "GameVideo1" ? 1 : 0);
    Engine::current().trace().event(TraceEvent::HostCall).str("method", method).strings("args", args);

    if (method == "GameVideo1") {
        request_video(args[0]);
    } else if (method == "InsertScreen") {
        request_interstitial();
    } else if (method == "KeFu") {
        debug_log("host: customer service is not available on the desktop");
    } else if (method == "MoreGame") {
        open_url(more_games_url_);
    } else {
        quit_application();
    }
}

void DesktopHost::request_video(const std::string& kind) {
    if (!interactive_ && policy_ != AdPolicy::Watch) return;  // skipped or no video to show: no answer
    overlay_ = Overlay::RewardedVideo;
    reward_kind_ = kind;
    overlay_shown_ns_ = 0;
    // Used by headless runs: a 5 s video requested at 2 s ends on the first update at or after 7
    // s.
    video_end_ns_ = detail::real_time_ns() + video_ns_;
    if (video_ns_ <= 0) finish_video();
}

void DesktopHost::request_interstitial() {
    // Headless runs have nobody to close an interstitial; only the window shows one.
    if (!interactive_ || interstitial_mode_ == InterstitialMode::None) return;
    std::int64_t now = detail::real_time_ns();
    if (interstitial_mode_ == InterstitialMode::Capped) {
        // With the default cap, a request at 59 s is refused and one at 70 s is shown. After that,
        // 100 s is refused, being only 30 s later, and 190 s is shown because the full 120 s gap
        // has passed.
        if (now < cap_.first_after_ns) return;
        if (last_interstitial_ns_ >= 0 && now - last_interstitial_ns_ < cap_.gap_ns) return;
    }
    // Only adverts actually shown move this time, so refused requests do not lengthen the gap.
    last_interstitial_ns_ = now;
    overlay_ = Overlay::Interstitial;
    overlay_shown_ns_ = 0;
    // The interstitial may have replaced a video still showing, whose reward is then dropped.
    reward_kind_.clear();
}

void DesktopHost::finish_video() {
    // The kind is moved out and the overlay reset before anyone is told, so a listener that starts
    // another video does not have it wiped afterwards.
    std::string kind = std::move(reward_kind_);
    overlay_ = Overlay::None;
    reward_kind_.clear();
    Engine::current().post_host_message("AndroidObj", "AdSuccessCallBack", kind);
    if (interactive_ && watched_listener_) watched_listener_(kind);
}

void DesktopHost::update() {
    if (!interactive_ && overlay_ == Overlay::RewardedVideo && detail::real_time_ns() >= video_end_ns_) finish_video();
}

void DesktopHost::advance_overlay(std::int64_t real_ns) {
    if (!interactive_ || overlay_ == Overlay::None || real_ns <= 0) return;
    overlay_shown_ns_ += real_ns;
    // Only a video ends by running its length; an interstitial just counts up.
    if (overlay_ == Overlay::RewardedVideo && overlay_shown_ns_ >= video_ns_) finish_video();
}

float DesktopHost::seconds_left() const {
    if (overlay_ != Overlay::RewardedVideo) return 0.0f;
    // With 3.2 s of a 5 s video shown, 1.8 s are left. A headless deadline can pass before the
    // next update, hence the floor at 0 below.
    std::int64_t left = interactive_ ? video_ns_ - overlay_shown_ns_ : video_end_ns_ - detail::real_time_ns();
    return left > 0 ? static_cast<float>(left) / 1e9f : 0.0f;
}

void DesktopHost::watch_to_end() {
    if (overlay_ == Overlay::RewardedVideo) finish_video();
}

void DesktopHost::skip() {
    if (overlay_ != Overlay::RewardedVideo) return;
    overlay_ = Overlay::None;
    reward_kind_.clear();
}

void DesktopHost::close_interstitial() {
    // The check keeps this from dismissing a rewarded video.
    if (overlay_ == Overlay::Interstitial) overlay_ = Overlay::None;
}

}  // namespace sr
