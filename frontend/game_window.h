#pragma once
// The game in a window: events to the engine's input, one engine frame, sound, drawing, at
// most 60 frames a second (some game rules count frames), vsync where the driver has it.
// Resizable; F11 switches full screen. Adverts show as overlays the player answers.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "frontend/player_settings.h"
#include "frontend/text_painter.h"

namespace sr {

class Engine;
class ReplayRecorder;
class FrameRenderer;
class AudioMixer;
class PlayerSession;

struct WindowOptions {
    // Stop after this many frames (-1: when the player quits).
    std::int64_t frames = -1;
    // Records the session's inputs (and then gives every frame exactly 1/60 s of real time,
    // so that the replay runs frame for frame the same).
    ReplayRecorder* recorder = nullptr;
    bool sound = true;
    // Flags given for this run, over the player's stored settings.
    SettingOverrides overrides;
    std::filesystem::path font_path = default_font_path;
};

class GameWindow {
public:
    // Opens the window. Without a display: a WindowError saying how to run without one.
    GameWindow(Engine& engine, WindowOptions options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Runs frames until the player closes the window, the game quits or the frame count is
    // reached.
    void run();
    // One pass of the loop without the pacing: the events, one engine frame of real_ns, sound
    // and drawing. False when the player closed the window (no frame was run then). The page
    // calls it from the browser's animation frames.
    bool frame(std::int64_t real_ns);
    // The player's side of the frames, for hosts that add input of their own (the page's tilt).
    PlayerSession& session();

private:
    void toggle_full_screen();

    Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;  // SDL's software renderer draws into the window's surface
    bool screensaver_off_ = false;
    std::unique_ptr<FrameRenderer> frame_;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<PlayerSession> session_;
};

}  // namespace sr
