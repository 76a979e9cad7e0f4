// The player's keys, taps and drags reach the game as a person would expect.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include "engine/input.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/trace.h"
#include "fixture_scene.h"
#include "frontend/advert_overlay.h"
#include "frontend/player_session.h"
#include "platform/android.h"
#include "platform/vehicle.h"
#include "sdl_events.h"

namespace sr::tests {
namespace {

// A finger on the 1280 x 720 test frame (touch positions come as fractions of the window).
SDL_Event finger_event(Uint32 type, SDL_FingerID finger, Spot at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = static_cast<float>(at.x) / 1280.0f;
    e.tfinger.y = static_cast<float>(at.y) / 720.0f;
    return e;
}

class Input : public ::testing::Test {
protected:
    Fixture fixture;
    PlayerSession session{*fixture.engine, nullptr};
    Letterbox box = Letterbox::fit(1280, 720);

    void send(const SDL_Event& e) { session.handle(e, box, 1280, 720); }
    void tap(Spot at) {
        send(mouse_event(SDL_MOUSEBUTTONDOWN, at.x, at.y));
        send(mouse_event(SDL_MOUSEBUTTONUP, at.x, at.y));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session.step(frame_ns);
    }
    Spot at(const char* path) { return spot_of(fixture.object(path)); }
};

TEST_F(Input, HeldKeyDrivesTheBusForwardInSchemeZero) {
    for (SDL_Keycode key : {SDLK_UP, SDLK_w}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        Vec3 before = fixture.object("Bus").position();
        send(key_event(key, true));
        frames(90);
        send(key_event(key, false));
        Vec3 after = fixture.object("Bus").position();
        // Facing north (yaw 0): forward is +z, and it does not drift sideways.
        EXPECT_GT(after.z - before.z, 2.0f);
        EXPECT_NEAR(after.x, before.x, 0.1f);
        EXPECT_FALSE(fixture.engine->input().key_held("up"));
        frames(240);  // rolls to a stop before the next key
    }
}

// A phone's own tilt (the browser build reads its orientation) steers in the tilt scheme,
// unless Q/E or the mouse with its right button held tilt instead.
TEST_F(Input, DeviceTiltSteersInTheTiltSchemeUnderTheKeysAndTheMouse) {
    auto controls = fixture.object("Canvas/Controls").find_component<OnScreenControls>();
    controls->set_scheme(1);
    auto tilt_after_a_frame = [&] {
        frames(1);
        return fixture.engine->input().tilt();
    };
    session.input().set_device_tilt(-0.25f);
    EXPECT_EQ(tilt_after_a_frame(), -0.25f);
    send(key_event(SDLK_e, true));
    EXPECT_EQ(tilt_after_a_frame(), 1.0f);
    send(key_event(SDLK_e, false));
    send(mouse_event(SDL_MOUSEMOTION, 1200, 100));
    SDL_Event right = mouse_event(SDL_MOUSEBUTTONDOWN, 1200, 100);
    right.button.button = SDL_BUTTON_RIGHT;
    send(right);
    EXPECT_EQ(tilt_after_a_frame(), 1.0f);
    right.type = SDL_MOUSEBUTTONUP;
    send(right);
    EXPECT_EQ(tilt_after_a_frame(), -0.25f);
    session.input().clear_device_tilt();
    EXPECT_EQ(tilt_after_a_frame(), 0.0f);
    // Outside the tilt scheme the device's tilt steers nothing.
    controls->set_scheme(0);
    session.input().set_device_tilt(0.5f);
    EXPECT_EQ(tilt_after_a_frame(), 0.0f);
}

TEST_F(Input, TapRunsTheButtonHandlerOnlyWhenItEndsOnTheButton) {
    tap(at("Canvas/Go"));
    EXPECT_EQ(tapped(), std::vector<std::string>{"Tap"});
    // On the button's icon: the tap reaches the button beneath.
    tap(at("Canvas/Go/Icon"));
    EXPECT_EQ(tapped().size(), 2u);
    // Pressed on the button, let go elsewhere: no tap, and the button is up again.
    Spot go = at("Canvas/Go");
    send(mouse_event(SDL_MOUSEBUTTONDOWN, go.x, go.y));
    EXPECT_TRUE(fixture.object("Canvas/Go").find_component<Button>()->pressed);
    send(mouse_event(SDL_MOUSEBUTTONUP, 640, 360));
    EXPECT_FALSE(fixture.object("Canvas/Go").find_component<Button>()->pressed);
    EXPECT_EQ(tapped().size(), 2u);
}

TEST_F(Input, PKeyTapsThePauseButton) {
    send(key_event(SDLK_p, true));
    send(key_event(SDLK_p, false));
    EXPECT_EQ(tapped(), std::vector<std::string>{"Pause"});
}

TEST_F(Input, OnScreenControlsHoldTheirButtonAndTheWheelTurnsByDragging) {
    Spot left = at("Canvas/Controls/LeftMove");
    send(mouse_event(SDL_MOUSEBUTTONDOWN, left.x, left.y));
    EXPECT_TRUE(fixture.engine->input().button_pressed("left"));
    send(mouse_event(SDL_MOUSEBUTTONUP, left.x, left.y));
    EXPECT_FALSE(fixture.engine->input().button_pressed("left"));

    Spot wheel = at("Canvas/Controls/SteeringWheel");
    send(mouse_event(SDL_MOUSEBUTTONDOWN, wheel.x, wheel.y));
    // A drag of half the wheel's width to the right is a full turn right.
    send(mouse_event(SDL_MOUSEMOTION, wheel.x + 107, wheel.y));
    EXPECT_NEAR(fixture.engine->input().wheel(), 1.0f, 0.01f);
    send(mouse_event(SDL_MOUSEMOTION, wheel.x - 53, wheel.y));
    EXPECT_NEAR(fixture.engine->input().wheel(), -0.5f, 0.02f);
    send(mouse_event(SDL_MOUSEBUTTONUP, wheel.x, wheel.y));
    EXPECT_EQ(fixture.engine->input().wheel(), 0.0f);
}

// Reaching for a button with the mouse must not steer: in the tilt scheme the mouse tilts
// only while its right button is held.
TEST_F(Input, InTheTiltSchemeTheMouseTiltsOnlyWhileItsRightButtonIsHeld) {
    fixture.object("Canvas/Controls").find_component<OnScreenControls>()->set_scheme(1);
    auto right_button = [&](bool down) {
        SDL_Event e = mouse_event(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, 1200, 100);
        e.button.button = SDL_BUTTON_RIGHT;
        send(e);
    };
    send(mouse_event(SDL_MOUSEMOTION, 1200, 100));
    frames(1);
    EXPECT_EQ(fixture.engine->input().tilt(), 0.0f);
    right_button(true);
    frames(1);
    EXPECT_EQ(fixture.engine->input().tilt(), 1.0f);
    send(mouse_event(SDL_MOUSEMOTION, 512, 100));  // left of the middle: a quarter tilt
    frames(1);
    EXPECT_NEAR(fixture.engine->input().tilt(), -0.25f, 0.01f);
    right_button(false);
    frames(1);
    EXPECT_EQ(fixture.engine->input().tilt(), 0.0f);
    // Q and E tilt as before.
    send(key_event(SDLK_q, true));
    frames(1);
    EXPECT_EQ(fixture.engine->input().tilt(), -1.0f);
    send(key_event(SDLK_q, false));
}

TEST_F(Input, TwoFingersSteerAndTapAtOnce) {
    Spot left = at("Canvas/Controls/LeftMove"), go = at("Canvas/Go");
    send(finger_event(SDL_FINGERDOWN, 1, left));
    send(finger_event(SDL_FINGERDOWN, 2, go));
    // The mouse events SDL makes from the same touch are not a second tap.
    SDL_Event echo = mouse_event(SDL_MOUSEBUTTONDOWN, go.x, go.y);
    echo.button.which = SDL_TOUCH_MOUSEID;
    send(echo);
    echo.type = SDL_MOUSEBUTTONUP;
    send(echo);
    send(finger_event(SDL_FINGERUP, 2, go));
    EXPECT_EQ(tapped(), std::vector<std::string>{"Tap"});
    EXPECT_TRUE(fixture.engine->input().button_pressed("left"));
    send(finger_event(SDL_FINGERUP, 1, left));
    EXPECT_FALSE(fixture.engine->input().button_pressed("left"));
}

TEST_F(Input, RewardedVideoOverlayTakesTapsUntilSkipped) {
    HostObject activity = HostClass::open(host_player_class).static_object(host_activity_field);
    activity.call("GameVideo1", {"2"});
    ASSERT_EQ(fixture.engine->host().overlay(), DesktopHost::Overlay::RewardedVideo);
    tap(at("Canvas/Go"));
    EXPECT_TRUE(tapped().empty());
    Letterbox b = Letterbox::fit(1280, 720);
    SDL_FRect skip = b.to_window(AdvertOverlay::skip_button);
    tap(Spot{static_cast<int>(skip.x + skip.w / 2), static_cast<int>(skip.y + skip.h / 2)});
    EXPECT_EQ(fixture.engine->host().overlay(), DesktopHost::Overlay::None);
    // Skipped: no reward message comes, however long one waits.
    frames(6 * 60);
    EXPECT_EQ(trace_query::count(fixture.engine->trace(), "host_message"), 0);
    tap(at("Canvas/Go"));
    EXPECT_EQ(tapped(), std::vector<std::string>{"Tap"});
}

TEST_F(Input, EscapeLeavesAnAdvertWithoutReachingTheGame) {
    fixture.engine->host().set_interstitials(InterstitialMode::All);
    HostObject activity = HostClass::open(host_player_class).static_object(host_activity_field);
    struct Advert {
        const char* method;
        std::vector<std::string> args;
    };
    for (const Advert& advert : {Advert{"GameVideo1", {"2"}}, Advert{"InsertScreen", {}}}) {
        SCOPED_TRACE(advert.method);
        activity.call(advert.method, advert.args);
        ASSERT_NE(fixture.engine->host().overlay(), DesktopHost::Overlay::None);
        send(key_event(SDLK_ESCAPE, true));
        EXPECT_EQ(fixture.engine->host().overlay(), DesktopHost::Overlay::None);
        EXPECT_FALSE(fixture.engine->input().back_key_held());
        send(key_event(SDLK_ESCAPE, false));
    }
    frames(6 * 60);
    EXPECT_EQ(trace_query::count(fixture.engine->trace(), "host_message"), 0);
    // Without an advert, Escape is the back key the game reads.
    send(key_event(SDLK_ESCAPE, true));
    EXPECT_TRUE(fixture.engine->input().back_key_held());
}

}  // namespace
}  // namespace sr::tests
#endif
