// The unlock buttons: a watched video raises the unlock value and reloads the screen; a
// skipped one changes nothing; the bridge's kept callback still works after the screen is gone.
#include <gmock/gmock.h>

#include <optional>

#include "engine/host/desktop_host.h"
#include "tests/menus/selection_scene.h"

namespace sr::tests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct UnlockCase {
    const Screen* screen;
    const char* kind;  // the reward kind's decimal text
    std::optional<int> before;
    int after;
    int open_after;  // items open on the reloaded screen
};

std::ostream& operator<<(std::ostream& out, const UnlockCase& c) {
    return out << c.screen->unlock_class << " from " << (c.before ? std::to_string(*c.before) : "nothing");
}

class Unlock : public SelectionFixture, public ::testing::WithParamInterface<UnlockCase> {
protected:
    const UnlockCase& c() { return GetParam(); }

    void SetUp() override {
        register_screen(*c().screen);
        if (c().before) engine.store().set(c().screen->unlock_key, *c().before);
        engine.host().set_video_ns(0);
    }
    // A tap, or for a hidden button a registration kept from an earlier visit.
    void tap_unlock() {
        engine.call_method(engine.find("Canvas/Unlock"), c().screen->unlock_class, "ClickUnlockButton");
    }
    void reward() { engine.post_host_message("AndroidObj", "AdSuccessCallBack", c().kind); }
    int opened() { return count("scene", {{"name", c().screen->scene}}); }
};

TEST_P(Unlock, WatchedVideoRaisesTheValueAndReloadsTheScreen) {
    open(*c().screen);
    tap_unlock();
    EXPECT_EQ(count("host_call", {{"method", "GameVideo1"}, {"args", trace_query::Event::array({c().kind})}}), 1);

    ASSERT_TRUE(engine.run_until([&] { return opened() == 2; }, 2.0f));
    engine.run_frame();

    EXPECT_EQ(stored(c().screen->unlock_key), c().after);
    EXPECT_EQ(open_items(*c().screen), first_open(c().open_after, c().screen->items));
}

TEST_P(Unlock, SkippedVideoChangesNothing) {
    engine.host().set_policy(AdPolicy::Skip);
    open(*c().screen);
    std::vector<bool> before = open_items(*c().screen);
    int value = stored(c().screen->unlock_key);

    tap_unlock();
    engine.run_frames(600);

    EXPECT_EQ(stored(c().screen->unlock_key), value);
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(open_items(*c().screen), before);
}

// The second tap replaces the first registration: one success raises the value once.
TEST_P(Unlock, TwoTapsThenOneSuccessUnlockOnce) {
    engine.host().set_policy(AdPolicy::None);
    open(*c().screen);
    tap_unlock();
    tap_unlock();
    reward();
    engine.run_frames(3);

    EXPECT_EQ(stored(c().screen->unlock_key), c().after);
    EXPECT_EQ(count("store", {{"key", c().screen->unlock_key}}), 1);
    EXPECT_EQ(opened(), 2);
}

// The bridge outlives the screen: a late success still raises the value and brings the
// player back to the screen it belongs to.
TEST_P(Unlock, SuccessAfterLeavingTheScreenStillUnlocks) {
    engine.host().set_policy(AdPolicy::None);
    open(*c().screen);
    tap_unlock();
    engine.click(engine.find("Canvas/Back"));
    ASSERT_TRUE(engine.run_until([&] { return engine.active_scene_name() == c().screen->back; }, 3.0f));
    engine.run_frame();

    reward();
    engine.run_frames(2);

    EXPECT_EQ(stored(c().screen->unlock_key), c().after);
    EXPECT_EQ(engine.active_scene_name(), c().screen->scene);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Unlock,
    ::testing::Values(UnlockCase{.screen = &level_screen, .kind = "2", .before = 3, .after = 4, .open_after = 4},
                      // After level 8: a stray success stores 10 and the screen looks the same.
                      UnlockCase{.screen = &level_screen, .kind = "2", .before = 9, .after = 10, .open_after = 8},
                      UnlockCase{.screen = &car_screen, .kind = "1", .before = 6, .after = 7, .open_after = 7},
                      UnlockCase{
                          .screen = &sky_screen, .kind = "3", .before = std::nullopt, .after = 2, .open_after = 2},
                      UnlockCase{.screen = &sky_screen, .kind = "3", .before = 2, .after = 2, .open_after = 2},
                      UnlockCase{.screen = &weather_screen, .kind = "4", .before = 1, .after = 2, .open_after = 2}));

// A count at the top of the integer range cannot go up: the error names the key, nothing is
// written and the screen stays.
TEST_F(SelectionFixture, CountThatCannotBeRaisedIsAnError) {
    register_screen(level_screen);
    engine.store().set("UnlockLevels", 2147483647);
    engine.host().set_policy(AdPolicy::None);
    open(level_screen);
    engine.call_method(engine.find("Canvas/Unlock"), "UnlockLevel", "ClickUnlockButton");
    engine.post_host_message("AndroidObj", "AdSuccessCallBack", "2");
    engine.run_frames(2);

    EXPECT_THAT(errors(), ElementsAre(HasSubstr("\"UnlockLevels\" holds 2147483647 and cannot be raised further")));
    EXPECT_EQ(count("store", {{"key", "UnlockLevels"}}), 0);
    EXPECT_EQ(engine.active_scene_name(), "LevelSelection_sir");
}

}  // namespace
}  // namespace sr::tests
