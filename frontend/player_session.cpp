/*
 * Runs one window frame for the player: events go into the input mapper, then a step advances
 * either the engine or, while paused, just the advert overlay. Since a tap, a frame or an answered
 * advert can change the pause state, it is looked at again after each of them. Held input is let
 * go at the moment play turns into pause.
 */
#include "frontend/player_session.h"

#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "frontend/replay_recorder.h"

namespace sr {

PlayerSession::PlayerSession(Engine& engine, ReplayRecorder* recorder)
    : engine_(engine), recorder_(recorder), input_(engine, recorder) {
    engine_.host().set_interactive(true);
    // The listener captures the bare recorder pointer, which is why the destructor clears it.
    if (recorder_)
        engine_.host().set_watched_listener([recorder](const std::string& kind) { recorder->video_watched(kind); });
}

PlayerSession::~PlayerSession() {
    engine_.host().set_watched_listener({});
    engine_.host().set_interactive(false);
}

bool PlayerSession::handle(const SDL_Event& event, const Letterbox& box, int w, int h) {
    bool full_screen = input_.handle(event, box, w, h);
    notice_pause();  // a tap may have asked for an advert
    return full_screen;
}

void PlayerSession::step(std::int64_t real_ns, const std::function<void()>& show) {
    notice_pause();
    if (paused_) {
        engine_.host().advance_overlay(real_ns);
        if (show) show();
        notice_pause();
        return;
    }
    input_.before_frame();
    // Must come before step_frame: the recorder rounds the tilt and wheel that the frame then
    // reads.
    if (recorder_) recorder_->before_frame(engine_);
    engine_.step_frame(real_ns);
    if (show) show();
    engine_.finish_frame();
    notice_pause();  // the frame may have asked for an advert
}

void PlayerSession::set_covered(bool covered) {
    covered_ = covered;
    input_.set_covered(covered);
    notice_pause();
}

bool PlayerSession::game_paused() const { return covered_ || engine_.host().overlay() != DesktopHost::Overlay::None; }

void PlayerSession::notice_pause() {
    bool paused = game_paused();
    // Acts only on the change from running to paused, so repeated calls during one pause release
    // nothing more.
    if (paused && !paused_) input_.release_everything();
    paused_ = paused;
}

std::vector<std::string> PlayerSession::take_opened_urls() { return engine_.take_opened_urls(); }

}  // namespace sr
