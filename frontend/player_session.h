#pragma once
// The player's side of the frame loop, without the window: events in, one engine frame per
// step, the answers to rewarded videos and the addresses to open passed on. The window runs
// it once per frame around its drawing; tests drive it with made-up events.
#include <SDL.h>

#include <cstdint>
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
    // One engine frame of real_ns nanoseconds (a recording gives every frame exactly 1/60 s).
    void step(std::int64_t real_ns);
    // Web addresses the game asked to open since the last call.
    std::vector<std::string> take_opened_urls();

private:
    Engine& engine_;
    ReplayRecorder* recorder_;
    InputMapper input_;
};

}  // namespace sr
