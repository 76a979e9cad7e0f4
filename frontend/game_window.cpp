#include "frontend/game_window.h"

#include <algorithm>
#include <iostream>

#include "engine/engine.h"
#include "frontend/audio_mixer.h"
#include "frontend/frame_renderer.h"
#include "frontend/player_session.h"
#include "frontend/replay_recorder.h"
#include "frontend/url_opener.h"
#include "frontend/window_error.h"

namespace sr {

namespace {

constexpr std::int64_t frame_ns = 16'666'667;
// A frame that took longer than this (a breakpoint, a suspended laptop) counts as this long,
// so the game does not leap ahead afterwards.
constexpr std::int64_t longest_frame_ns = 100'000'000;

std::int64_t now_ns() {
    return static_cast<std::int64_t>(static_cast<double>(SDL_GetPerformanceCounter()) * 1e9 /
                                     static_cast<double>(SDL_GetPerformanceFrequency()));
}

const char* const headless_help =
    "To play you need a display. Without one:\n"
    "  xvfb-run schoolrun play                       the window on a virtual display\n"
    "  schoolrun play --frames N --screenshot F.png  N frames, then a picture of the last one\n"
    "  schoolrun autoplay / schoolrun script FILE    the game headless";

}  // namespace

GameWindow::GameWindow(Engine& engine, WindowOptions options) : engine_(engine), options_(std::move(options)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw WindowError(std::string("no display (") + SDL_GetError() + ").\n" + headless_help);
    // With no display SDL falls back to a window nobody can see; only a driver asked for by
    // name (SDL_VIDEODRIVER=offscreen, as the tests do) may run that way.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError("no display (neither X11 nor Wayland could be reached).\n" + std::string(headless_help));
    }
#ifdef __EMSCRIPTEN__
    // The page's canvas is as many pixels as its CSS size: a phone's three pixels per point
    // would triple the drawing for a picture the browser scales up just as well.
    Uint32 window_flags = SDL_WINDOW_RESIZABLE;
#else
    Uint32 window_flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    window_ = SDL_CreateWindow("School Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, window_flags);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError("cannot open a window (" + why + ").\n" + headless_help);
    }
    SDL_SetWindowMinimumSize(window_, 480, 270);
    // Vsync paces a 60 Hz display; on a faster one it would fight the 60 fps cap (a frame
    // would wait for a third refresh), so there the cap alone paces the game.
    SDL_DisplayMode mode{};
    bool sixty_hertz = SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) != 0 ||
                       mode.refresh_rate == 0 || (mode.refresh_rate >= 59 && mode.refresh_rate <= 61);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (sixty_hertz ? SDL_RENDERER_PRESENTVSYNC : 0);
    // A window nobody sees (the offscreen and dummy drivers) draws in software: the offscreen
    // driver's GL would bring Mesa and LLVM, well over 100 MB, to draw the same pixels.
    bool unseen = driver == "offscreen" || driver == "dummy";
#ifdef __EMSCRIPTEN__
    // The page draws in software too: the painter writes straight into the canvas's pixels,
    // which is faster there than a WebGL texture upload per frame and needs no GPU.
    unseen = true;
#endif
    // Nor may the window's surface be a GL texture behind the scenes.
    if (unseen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!unseen) renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw WindowError("cannot draw into the window (" + why + ")");
    }
    try {
        frame_ = std::make_unique<FrameRenderer>(renderer_, options_.font_path);
    } catch (...) {
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    mixer_ = std::make_unique<AudioMixer>(engine_.assets());
    if (options_.sound) mixer_->open_device();
    session_ = std::make_unique<PlayerSession>(engine_, options_.recorder);
}

GameWindow::~GameWindow() {
    session_.reset();
    mixer_.reset();
    frame_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::toggle_full_screen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::run() {
    std::int64_t frames = 0;
    std::int64_t last = now_ns();
    while (options_.frames < 0 || frames < options_.frames) {
        std::int64_t started = now_ns();
        std::int64_t real =
            options_.recorder ? frame_ns : std::clamp<std::int64_t>(started - last, 0, longest_frame_ns);
        last = started;
        if (!frame(real)) break;
        ++frames;
        if (engine_.quit_requested()) break;

        // The cap: vsync usually paces us already; without it, sleep out the frame.
        std::int64_t spent = now_ns() - started;
        if (spent < frame_ns) SDL_Delay(static_cast<Uint32>((frame_ns - spent) / 1'000'000));
        while (now_ns() - started < frame_ns) {
        }
    }
}

bool GameWindow::frame(std::int64_t real_ns) {
    int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    SDL_GetWindowSize(window_, &win_w, &win_h);
    // Mouse positions come in window points; drawing is in output pixels (high-DPI).
    float sx = win_w > 0 ? static_cast<float>(out_w) / static_cast<float>(win_w) : 1.0f;
    float sy = win_h > 0 ? static_cast<float>(out_h) / static_cast<float>(win_h) : 1.0f;
    Letterbox box = Letterbox::fit(out_w, out_h);

    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit = true;
        // A minimised window is a phone app sent to the background: the game waits.
        if (e.type == SDL_WINDOWEVENT) {
            Uint8 what = e.window.event;
            if (what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_HIDDEN) session_->set_covered(true);
            if (what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_MAXIMIZED)
                session_->set_covered(false);
        }
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            e.button.x = static_cast<Sint32>(static_cast<float>(e.button.x) * sx);
            e.button.y = static_cast<Sint32>(static_cast<float>(e.button.y) * sy);
        } else if (e.type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(static_cast<float>(e.motion.x) * sx);
            e.motion.y = static_cast<Sint32>(static_cast<float>(e.motion.y) * sy);
        }
        if (session_->handle(e, box, out_w, out_h)) toggle_full_screen();
    }
    if (quit) return false;

    // The frame is drawn and sounded once its work is done, before a scene it asked for
    // takes over; while an advert shows, the game stands still under it and is silent.
    apply_player_settings(engine_, options_.overrides, *mixer_);
    session_->step(real_ns, [&] {
        if (mixer_->device_open()) {
            mixer_->set_paused(session_->game_paused());
            mixer_->update(engine_.world());
            mixer_->feed_device();
        }
        // In software the painter writes into the window's surface itself (it is made anew
        // when the window is resized, so it is asked for every frame).
        if (software_) frame_->draw_directly_into(SDL_GetWindowSurface(window_));
        frame_->draw(engine_, out_w, out_h);
        SDL_RenderPresent(renderer_);
    });

    for (const auto& url : session_->take_opened_urls()) open_in_browser(url);
    if (engine_.screen_kept_awake() && !screensaver_off_) {
        SDL_DisableScreenSaver();
        screensaver_off_ = true;
    }
    return true;
}

PlayerSession& GameWindow::session() { return *session_; }

}  // namespace sr
