#include "frontend/player_session.h"

#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "frontend/replay_recorder.h"

namespace sr {

PlayerSession::PlayerSession(Engine& engine, ReplayRecorder* recorder)
    : engine_(engine), recorder_(recorder), input_(engine, recorder) {
    engine_.host().set_interactive(true);
}

PlayerSession::~PlayerSession() { engine_.host().set_interactive(false); }

bool PlayerSession::handle(const SDL_Event& event, const Letterbox& box, int w, int h) {
    return input_.handle(event, box, w, h);
}

void PlayerSession::step(std::int64_t real_ns) {
    input_.before_frame();
    if (recorder_) recorder_->before_frame(engine_);
    bool video_showing = engine_.host().overlay() == DesktopHost::Overlay::RewardedVideo;
    engine_.run_frame(real_ns);
    bool skipped = input_.take_video_skipped();
    if (recorder_ && (video_showing || skipped) && engine_.host().overlay() != DesktopHost::Overlay::RewardedVideo)
        recorder_->video_answered(!skipped);
}

std::vector<std::string> PlayerSession::take_opened_urls() { return engine_.take_opened_urls(); }

}  // namespace sr
