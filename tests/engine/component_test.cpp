/*
 * Exercises the built-in components on a bare rig: a test creates objects, sets component state,
 * runs whole frames and reads back the component or the trace. Frames last 1/60 s, so frame counts
 * stand for seconds, as 30 for half a second. Trace counts tell direct calls from animation: a
 * write that changes a value is counted, while motion coming from a clip is not.
 */
#include <gtest/gtest.h>

#include "engine/components.h"
#include "engine/errors.h"
#include "probe.h"

namespace sr::tests {
namespace {

TEST(Components, FillIsClampedOnEveryWriteAndTracedOnlyWhenItChanges) {
    Rig rig;
    Ref<GameObject> bar = create_object("FuelBar");
    auto& image = bar->add_component<ImageImpl>();
    struct Case {
        float write;
        float expected;
        bool traced;
    };
    // Starts full.
    const Case cases[] = {
        {.write = 1.5f, .expected = 1.0f, .traced = false},    {.write = 0.25f, .expected = 0.25f, .traced = true},
        {.write = 0.25f, .expected = 0.25f, .traced = false},  {.write = -3.0f, .expected = 0.0f, .traced = true},
        {.write = -0.001f, .expected = 0.0f, .traced = false}, {.write = 2.0f, .expected = 1.0f, .traced = true}};
    // The cases share one image, so each starts from the value the last one left. Change is judged
    // after clamping: 1.5 becomes 1, which the bar already holds, and -0.001 after 0 stays 0, so
    // neither is traced.
    for (const auto& c : cases) {
        // The trace keeps growing through the loop, so only the difference tells what this write
        // added.
        auto before = trace_query::count(rig.engine->trace(), "fill");
        image.set_fill_amount(c.write);
        EXPECT_EQ(image.fill_amount(), c.expected) << c.write;
        EXPECT_EQ(trace_query::count(rig.engine->trace(), "fill") - before, c.traced ? 1 : 0) << c.write;
    }
    // The meters' rule: 1,001 steps of 0.001 in 32-bit floats reach exactly 0.
    int steps = 0;
    // The last case left the bar at 1. Rounding leaves a small positive rest after 1,000 steps;
    // the next step falls below zero and is clamped, which is why comparing with exactly 0 works.
    // The limit of 2000 keeps a broken clamp from looping forever.
    while (image.fill_amount() != 0.0f && steps < 2000) {
        image.set_fill_amount(image.fill_amount() - 0.001f);
        ++steps;
    }
    EXPECT_EQ(steps, 1001);
}

TEST(Components, UnknownAnimatorParameterOrClipIsAnError) {
    Rig rig;
    Ref<GameObject> kid = create_object("Kid");
    auto& animator = kid->add_component<AnimatorImpl>();
    animator.add_parameter("ToWalk", false);
    animator.set_bool("ToWalk", true);
    EXPECT_TRUE(animator.get_bool("ToWalk"));
    // Names are case-sensitive, and setting an unknown one does not create it.
    EXPECT_THROW(animator.set_bool("towalk", true), EngineError);
    EXPECT_THROW(animator.get_bool("Run"), EngineError);

    int door_anim = rig.engine->assets().add_clip("DoorAnim", ClipAsset{});
    auto& player = kid->add_component<AnimationImpl>();
    // Storing a clip in the assets is not enough: play searches the names given to this player,
    // which map to asset ids.
    player.add_clip("DoorAnim", door_anim);
    player.play("DoorAnim");
    try {
        player.play("Door_Close_Anim");
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "play: the animation player on 'Kid' holds no clip 'Door_Close_Anim'");
    }
    // Only the successful play is counted; the refused one leaves no clip event.
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "clip"), 1);
}

TEST(Components, AClipMovesItsTracksOverGameTime) {
    Rig rig;
    ClipAsset open;
    open.length = 1.0f;
    // A track's path is relative to the object that holds the player, and "" means that object
    // itself. A key is a time and three numbers, of which yaw and fill use the first. Yaw goes
    // from 0 to 90 in 1 s, so it passes 45 at 0.5 s, just when the fill reaches 0.
    open.tracks.push_back({"Door", ClipProperty::Yaw, {{0.0f, {0, 0, 0}}, {1.0f, {90, 0, 0}}}});
    open.tracks.push_back({"", ClipProperty::Fill, {{0.0f, {1, 0, 0}}, {0.5f, {0, 0, 0}}}});
    int id = rig.engine->assets().add_clip("DoorAnim", open);
    Ref<GameObject> bus = create_object("Bus");
    Ref<GameObject> door = rig.engine->create_object("Door", bus);
    auto& player = bus->add_component<AnimationImpl>();
    player.add_clip("DoorAnim", id);
    auto& meter = bus->add_component<ImageImpl>();
    player.play("DoorAnim");
    rig.engine->run_frames(30);  // half a second
    EXPECT_NEAR(door->local_rotation().yaw(), 45, 0.5);
    EXPECT_EQ(meter.fill_amount(), 0.0f);
    // This brings the total to 1.5 s, past the clip's length of 1 s. The door must hold its last
    // key and not spring back or turn further.
    rig.engine->run_frames(60);
    EXPECT_NEAR(door->local_rotation().yaw(), 90, 1e-3);
    EXPECT_TRUE(player.finished);
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "fill"), 0);  // the animation's own motion is not traced
}

TEST(Components, OnlyRealTimeClipsPlayWhileThePauseHoldsGameTime) {
    for (bool real_time : {false, true}) {
        Rig rig;
        ClipAsset clip;
        clip.length = 0.5f;
        clip.real_time = real_time;
        clip.tracks.push_back({"", ClipProperty::Position, {{0.0f, {0, 0, 0}}, {0.5f, {0, 4, 0}}}});
        // An Active track switches its object by number: 0 is off and 1 is on. Panel is created
        // inactive, so it can only be on at the end if the clip ran.
        clip.tracks.push_back({"Panel", ClipProperty::Active, {{0.0f, {0, 0, 0}}, {0.25f, {1, 0, 0}}}});
        int id = rig.engine->assets().add_clip("ResumeDilougeAnim", clip);
        Ref<GameObject> dialog = create_object("Dialog");
        Ref<GameObject> panel = rig.engine->create_object("Panel", dialog, false);
        auto& player = dialog->add_component<AnimationImpl>();
        player.add_clip("ResumeDilougeAnim", id);
        // Game time stops before the clip starts, so the 60 frames add a second of real time only.
        // That covers the 0.5 s clip when real_time is set and moves nothing when it is not.
        set_time_scale(0);
        player.play("ResumeDilougeAnim");
        rig.engine->run_frames(60);
        EXPECT_EQ(dialog->local_position().y, real_time ? 4.0f : 0.0f) << real_time;
        EXPECT_EQ(panel->active_self(), real_time) << real_time;
        EXPECT_EQ(trace_query::count(rig.engine->trace(), "active"), 0) << real_time;  // the clip's own doing
    }
}

TEST(Components, AnAnimatorWalksItsPathWhileToWalkIsTrue) {
    Rig rig;
    Ref<GameObject> kid = create_object("Kid");
    auto& animator = kid->add_component<AnimatorImpl>();
    animator.add_parameter("ToWalk", false);
    animator.has_walk = true;
    // Points are x and z. From the origin the path runs 3 m to (0, 3) and then 3 m to (3, 3), 6 m
    // in all.
    animator.walk.points = {{0, 3}, {3, 3}};
    animator.walk.speed = 1.5f;
    rig.engine->run_frames(60);
    EXPECT_EQ(kid->local_position().z, 0.0f);  // standing
    animator.set_bool("ToWalk", true);
    rig.engine->run_frames(60);  // 1.5 m
    EXPECT_NEAR(kid->local_position().z, 1.5f, 1e-3);
    // The animator's speed multiplies the walking speed: 1.5 * 2 = 3 m/s, which gives 6 m in 120
    // frames.
    animator.set_speed(2.0f);
    rig.engine->run_frames(120);  // 6 m more, but the path ends after 4.5
    EXPECT_NEAR(kid->local_position().x, 3.0f, 1e-4);
    EXPECT_NEAR(kid->local_position().z, 3.0f, 1e-4);
    // The last leg runs along +x, which is yaw 90; the kid keeps that heading after stopping.
    EXPECT_NEAR(kid->local_rotation().yaw(), 90, 1e-3);
}

TEST(Components, OneShotsPlayOnlyFromAnEnabledSourceAndDisablingSilencesThem) {
    Rig rig;
    SoundRecipe beep;
    beep.duration = 0.5f;
    AudioClip clip = rig.engine->assets().add_sound("beep", beep);
    Ref<GameObject> o = create_object("Horn");
    auto& source = o->add_component<AudioSourceImpl>();
    source.play_one_shot(clip);
    source.play_one_shot(clip);
    EXPECT_EQ(source.one_shots.size(), 2u);  // plays overlap
    // 31 frames are about 0.517 s, just past the beep's 0.5 s.
    rig.engine->run_frames(31);
    EXPECT_TRUE(source.one_shots.empty());  // finished
    source.play_one_shot(clip);
    // Disabling must drop a sound that is already playing, not merely refuse new ones.
    source.set_enabled(false);
    EXPECT_TRUE(source.one_shots.empty());
    source.play_one_shot(clip);
    EXPECT_TRUE(source.one_shots.empty());
    // Only plays are traced: not the disabled source's, nor an inactive object's, nor a
    // play without a clip.
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "one_shot"), 3);
    source.set_enabled(true);
    o->set_active(false);
    source.play_one_shot(clip);
    // Switching the object back on must not start the sound that was asked for while it was off.
    o->set_active(true);
    source.play_one_shot(AudioClip{});
    EXPECT_TRUE(source.one_shots.empty());
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "one_shot"), 3);
}

TEST(Components, TextIsTracedWhenItChanges) {
    Rig rig;
    auto& text = create_object("Message")->add_component<TextImpl>();
    text.set_text("12");
    // Writing the same text again is no change, so only "12" and "OK" are counted.
    text.set_text("12");
    text.set_text("OK");
    EXPECT_EQ(trace_query::count(rig.engine->trace(), "text"), 2);
}

}  // namespace
}  // namespace sr::tests
