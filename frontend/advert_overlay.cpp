/*
 * Paints whichever advert the host reports over the frame and turns taps on it into calls to that
 * host. Both entry points ask the host first and do nothing when no overlay shows, so the state
 * stays with the host. Layout is written in reference-screen units: drawing converts them to
 * window pixels, while a tap is converted the other way, so one rectangle serves both a button's
 * picture and its hit test.
 */
#include "frontend/advert_overlay.h"

#include <cmath>
#include <string>

#include "engine/components.h"
#include "engine/host/desktop_host.h"
#include "frontend/painter.h"
#include "frontend/sprite_icons.h"
#include "frontend/text_painter.h"

namespace sr {

namespace {
// The right and bottom edges lie outside: for skip_button, x = 1560 hits and x = 1860 misses.
bool inside(const UiRect& r, float x, float y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }
}  // namespace

AdvertOverlay::AdvertOverlay(Painter& painter, TextPainter& text) : painter_(painter), text_(text) {}

void AdvertOverlay::draw(const DesktopHost& host, const Letterbox& box) {
    auto overlay = host.overlay();
    if (overlay == DesktopHost::Overlay::None) return;
    SDL_FRect screen = box.screen();
    painter_.fill_rect(screen.x, screen.y, screen.w, screen.h, Color{0.05f, 0.05f, 0.1f, 0.92f});
    SDL_FRect panel = box.to_window(UiRect{360, 240, 1200, 600});
    painter_.fill_rounded_rect(panel.x, panel.y, panel.w, panel.h, 30 * box.scale, Color{0.16f, 0.2f, 0.32f, 1});
    float s = box.scale;
    if (overlay == DesktopHost::Overlay::RewardedVideo) {
        float left = host.seconds_left();
        // The "video": a slow moving stripe, so a watcher sees it is playing.
        float phase = std::fmod(host.overlay_seconds() * 0.4f, 1.0f);
        SDL_FRect film = box.to_window(UiRect{420, 300, 1080, 330});
        painter_.fill_rect(film.x, film.y, film.w, film.h, Color{0.08f, 0.1f, 0.16f, 1});
        // The stripe is a fifth of the film wide and travels the other four fifths, so it stays
        // within the film: at phase 0.5 it covers 40% to 60%. The phase wraps every 2.5 seconds.
        painter_.fill_rect(film.x + film.w * phase * 0.8f, film.y, film.w * 0.2f, film.h,
                           Color{0.3f, 0.45f, 0.8f, 0.6f});
        draw_icon(painter_, "video", box.to_window(UiRect{880, 380, 160, 160}), Color{1, 1, 1, 0.9f});
        text_.draw("奖励视频 Rewarded video", box.to_window(UiRect{360, 650, 1200, 70}), 48 * s, Color{1, 1, 1, 1},
                   TextAlign::Center);
        // Rounded up, so 0.3 seconds left still reads 1 s; the floor at zero keeps a negative
        // remainder from showing.
        std::string counter = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, left)))) + " s";
        text_.draw("看完即可获得奖励  Watch to the end for the reward: " + counter,
                   box.to_window(UiRect{360, 730, 1200, 60}), 32 * s, Color{0.9f, 0.9f, 0.9f, 1}, TextAlign::Center);
        SDL_FRect skip = box.to_window(skip_button);
        painter_.fill_rounded_rect(skip.x, skip.y, skip.w, skip.h, 20 * s, Color{0.85f, 0.3f, 0.25f, 1});
        text_.draw("跳过 Skip", skip, 40 * s, Color{1, 1, 1, 1}, TextAlign::Center);
    } else {
        text_.draw("广告 Advert", box.to_window(UiRect{360, 420, 1200, 120}), 80 * s, Color{1, 1, 1, 1},
                   TextAlign::Center);
        text_.draw("School Run", box.to_window(UiRect{360, 560, 1200, 60}), 36 * s, Color{0.85f, 0.85f, 0.9f, 1},
                   TextAlign::Center);
        SDL_FRect close = box.to_window(close_button);
        painter_.fill_circle(close.x + close.w / 2, close.y + close.h / 2, close.w / 2, Color{0.9f, 0.9f, 0.9f, 1});
        draw_icon(painter_, "close", close, Color{0.15f, 0.15f, 0.2f, 1});
    }
}

bool AdvertOverlay::tap(DesktopHost& host, const Letterbox& box, float x, float y) {
    auto overlay = host.overlay();
    if (overlay == DesktopHost::Overlay::None) return false;
    float rx = 0, ry = 0;
    box.to_reference(x, y, rx, ry);
    // The overlay kind was read once above, so ending one overlay here cannot make the same tap
    // act on another.
    if (overlay == DesktopHost::Overlay::RewardedVideo && inside(skip_button, rx, ry)) host.skip();
    if (overlay == DesktopHost::Overlay::Interstitial && inside(close_button, rx, ry)) host.close_interstitial();
    return true;
}

}  // namespace sr
