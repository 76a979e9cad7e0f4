#pragma once
// The player's side of the frame loop, without the window: events in, one engine frame per
// step, the answers to rewarded videos and the addresses to open passed on. The window runs
// it once per frame around its drawing; tests drive it with made-up events.
//
// The game pauses as a covered phone app does while an advert shows, or while the host says
// it cannot be seen (set_covered): no engine frame steps (game time and the logic's real time
// stand still), no key, tap or drag reaches it, what was held when it was covered counts as
// let go, and the window pauses its sounds (game_paused). When it is uncovered the game goes
// on from the frame where it stopped.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontend/input_mapper.h"
#include "frontend/letterbox.h"

namespace sr {

class Engine;
class ReplayRecorder;

class PlayerSession {
public:
    // The session puts the simulated host in interactive mode: its adverts wait for the
    // player's answer on the overlays.
    PlayerSession(Engine& engine, ReplayRecorder* recorder);
    ~PlayerSession();
    PlayerSession(const PlayerSession&) = delete;
    PlayerSession& operator=(const PlayerSession&) = delete;

    // One event (window coordinates in the renderer's pixels, w x h, as the drawing uses). True
    // when the player asked for full screen.
    bool handle(const SDL_Event& event, const Letterbox& box, int w, int h);
    // One frame of the window, real_ns nanoseconds long (a recording gives every frame exactly
    // 1/60 s): the engine's frame, with `show` run once its work is done and before a scene it
    // asked for takes over (the window draws and sounds there). While the game is paused no
    // engine frame steps: the time goes to the advert showing, and `show` draws the game as it
    // stands, under the advert.
    void step(std::int64_t real_ns, const std::function<void()>& show = {});
    // The host cannot be seen (a hidden page, a minimised window): the game pauses until it
    // can again.
    void set_covered(bool covered);
    // Whether the game stands still: covered, or an advert showing.
    bool game_paused() const;
    // Web addresses the game asked to open since the last call.
    std::vector<std::string> take_opened_urls();
    // The keys, pointers and tilt the session reads from.
    InputMapper& input() { return input_; }

private:
    // Lets go of what is held at the moment the game becomes paused.
    void notice_pause();

    Engine& engine_;
    ReplayRecorder* recorder_;
    InputMapper input_;
    bool covered_ = false;
    bool paused_ = false;  // the game was paused when last looked at
};

}  // namespace sr
