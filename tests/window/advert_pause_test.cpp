// An advert in the window covers the game as another activity covers a phone app: the game
// stands still under it, hears none of the player's input, and goes on from where it stopped.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/input.h"
#include "engine/trace.h"
#include "engine/vehicle/vehicle_drive.h"
#include "fixture_scene.h"
#include "frontend/advert_overlay.h"
#include "frontend/player_session.h"
#include "platform/android.h"
#include "sdl_events.h"

namespace sr::tests {
namespace {

class AdvertPause : public ::testing::Test {
protected:
    Fixture fixture;
    PlayerSession session{*fixture.engine, nullptr};
    Letterbox box = Letterbox::fit(1280, 720);

    void SetUp() override { fixture.engine->host().set_interstitials(InterstitialMode::All); }
    void send(const SDL_Event& e) { session.handle(e, box, 1280, 720); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session.step(frame_ns);
    }
    void tap_window(float x, float y) {
        send(mouse_event(SDL_MOUSEBUTTONDOWN, x, y));
        send(mouse_event(SDL_MOUSEBUTTONUP, x, y));
    }
    static void ask_for_interstitial() {
        HostClass::open(host_player_class).static_object(host_activity_field).call("InsertScreen");
    }
    float speed() { return fixture.object("Bus").find_component<VehicleDrive>()->speed(); }

    struct Moment {
        std::int64_t frame, game_ns, real_ns;
        Vec3 bus;
    };
    Moment now() {
        const Clock& c = fixture.engine->clock();
        return {c.frame, c.game_ns, c.real_ns, fixture.object("Bus").position()};
    }
    static void expect_same(const Moment& a, const Moment& b) {
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.game_ns, b.game_ns);
        EXPECT_EQ(a.real_ns, b.real_ns);
        EXPECT_EQ(a.bus.x, b.bus.x);
        EXPECT_EQ(a.bus.z, b.bus.z);
    }
};

TEST_F(AdvertPause, AnInterstitialHeldOpenTenSecondsFreezesTheGameAndLetsGoOfTheThrottle) {
    send(key_event(SDLK_UP, true));
    frames(60);
    const float driving = speed();
    ASSERT_GT(driving, 1.0f);
    ask_for_interstitial();
    ASSERT_TRUE(session.game_paused());
    const Moment opened = now();
    frames(10 * 60);
    // Taps and keys under the advert reach only the advert.
    tap_window(static_cast<float>(spot_of(fixture.object("Canvas/Go")).x),
               static_cast<float>(spot_of(fixture.object("Canvas/Go")).y));
    send(key_event(SDLK_p, true));
    send(key_event(SDLK_p, false));
    expect_same(now(), opened);
    EXPECT_TRUE(tapped().empty());
    EXPECT_FALSE(fixture.engine->input().key_held("up"));

    SDL_FRect close = box.to_window(AdvertOverlay::close_button);
    tap_window(close.x + close.w / 2, close.y + close.h / 2);
    EXPECT_FALSE(session.game_paused());
    frames(1);
    EXPECT_EQ(now().frame, opened.frame + 1);
    // The key still held down sends no second press: the bus only rolls out, never faster.
    float fastest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        fastest = std::max(fastest, speed());
    }
    EXPECT_LE(fastest, driving);
    EXPECT_LT(speed(), driving);
    EXPECT_FALSE(fixture.engine->input().key_held("up"));
}

TEST_F(AdvertPause, ARewardedVideoCountsTheWindowsTimeWhileTheGameWaits) {
    send(key_event(SDLK_UP, true));
    Spot video = spot_of(fixture.object("Canvas/VideoButton"));
    tap_window(static_cast<float>(video.x), static_cast<float>(video.y));
    ASSERT_EQ(fixture.engine->host().overlay(), DesktopHost::Overlay::RewardedVideo);
    const Moment asked = now();
    frames(5 * 60 - 1);
    expect_same(now(), asked);
    EXPECT_EQ(trace_query::count(fixture.engine->trace(), "host_message"), 0);
    frames(1);  // watched to its end: the answer goes out with the next frame
    EXPECT_FALSE(session.game_paused());
    frames(1);
    EXPECT_EQ(trace_query::count(fixture.engine->trace(), "host_message"), 1);
    EXPECT_EQ(now().frame, asked.frame + 1);
    EXPECT_EQ(now().bus.z, asked.bus.z) << "the throttle held before the video was let go";
}

TEST_F(AdvertPause, ACoveredWindowPausesTheGameUntilItIsSeenAgain) {
    session.set_covered(true);
    const Moment covered = now();
    frames(120);
    expect_same(now(), covered);
    session.set_covered(false);
    frames(3);
    EXPECT_EQ(now().frame, covered.frame + 3);
}

}  // namespace
}  // namespace sr::tests
#endif
