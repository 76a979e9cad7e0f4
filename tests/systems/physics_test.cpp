/*
 * Runs an engine through trigger and collision scenes and checks what each object's probe heard:
 * "fixed" for a physics step, "enter" and "stay" for triggers, "hit" for the start of a solid
 * contact. Frames are not steps: 60 frames hold 50 steps, so a few frames may give one step or
 * two. The log is shared by the objects and grows until contact_log().clear(), which marks where
 * the stretch under test begins. Boxes are given as width and length in metres, and a heading of 0
 * faces along z.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/vehicle/vehicle_drive.h"
#include "systems_rig.h"

namespace sr::tests {
namespace {

using Lines = std::vector<std::string>;

// What an object hears over n steps when it entered in the first: the entry, then one stay per step.
Lines entry_then_stays(const std::string& other, int steps) {
    // For 3 steps this gives fixed, enter, fixed, stay, fixed, stay: the step's own line comes
    // first, and the entry takes the place of the first stay.
    Lines out{"fixed", "enter " + other};
    for (int i = 1; i < steps; ++i) {
        out.push_back("fixed");
        out.push_back("stay " + other);
    }
    return out;
}

// Keeps the collision lines and drops the trigger lines, for objects that hear both; the order is
// kept.
Lines hits(const Lines& lines) {
    Lines out;
    for (const auto& l : lines)
        if (l.rfind("hit ", 0) == 0) out.push_back(l);
    return out;
}

// A driven bus at the origin whose only collider is a child "Shell", as the game's vehicles have.
Ref<GameObject> bus_with_shell(Engine& e) {
    // The body and the drive sit on the parent, which has no collider of its own, so whatever the
    // parent hears has come up from the child.
    Ref<GameObject> bus = probed(e, "Bus", 0, 0);
    bus->add_component<RigidBody>();
    bus->add_component<VehicleDrive>();
    box(*probed(e, "Shell", 0, 0, 0, bus), 3, 10, false);
    return bus;
}

// Counts the steps by the object's own "fixed" lines, which heard returns only when its second
// argument is true.
int steps_heard(const std::string& object) {
    int n = 0;
    for (const auto& e : heard(object, true)) n += e == "fixed";
    return n;
}

// A bus (rigid body with a solid box) south of a trigger zone.
struct ZoneScene : SystemsRig {
    ZoneScene() {
        open([](Engine& e) {
            Ref<GameObject> bus = probed(e, "Bus", 0, 0);
            bus->add_component<RigidBody>();
            box(*bus, 3, 10, false);
            box(*probed(e, "Zone", 0, 40), 6, 12, true);
        });
    }
    void place_bus(float z) { engine->find("Bus")->set_position({0, 0, z}); }
};

TEST(Triggers, AnEntryThenAStayInEveryFollowingStep) {
    ZoneScene rig;
    rig.engine->run_frames(30);
    EXPECT_TRUE(heard("Zone").empty());
    contact_log().clear();
    rig.place_bus(40);
    rig.engine->run_frames(60);
    int steps = steps_heard("Zone");
    // 60 frames hold 50 steps. The exact number guards the comparisons below, which are built from
    // it and would otherwise accept a run with too few steps.
    ASSERT_EQ(steps, 50);
    EXPECT_EQ(heard("Zone", true), entry_then_stays("Bus", steps));
    EXPECT_EQ(heard("Bus", true), entry_then_stays("Zone", steps));
    // Leaving ends the stays; nothing reports the exit.
    contact_log().clear();
    rig.place_bus(-40);
    // At -40 the bus ends at -35, clear of the zone, and the log was emptied before the move, so a
    // single late stay would show here.
    rig.engine->run_frames(30);
    EXPECT_TRUE(heard("Zone").empty());
}

TEST(Triggers, AHeldBodyKeepsStayingAndStandsStill) {
    ZoneScene rig;
    // At 38 the bus covers 33 to 43, inside the zone but not centred on it, so a push out of the
    // overlap would show in its position.
    rig.place_bus(38);
    rig.engine->run_frames(6);
    rig.engine->find("Bus")->get_component<RigidBody>()->set_kinematic(true);
    EXPECT_TRUE(
        trace_query::has(trace_query::last(rig.engine->trace(), "kinematic"), {{"path", "Bus"}, {"value", true}}));
    // The entry was heard in the frames before this, so the 100 steps that follow must hold stays
    // and no second entry.
    contact_log().clear();
    rig.engine->run_frames(120);
    int steps = steps_heard("Zone");
    ASSERT_EQ(steps, 100);
    Lines expected;
    for (int i = 0; i < steps; ++i) expected.insert(expected.end(), {"fixed", "stay Bus"});
    EXPECT_EQ(heard("Zone", true), expected);
    Vec3 p = rig.engine->find("Bus")->position();
    // Compared exactly, not within a tolerance: a held body must not drift at all.
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.z, 38.0f);
}

// Runs the same steps for either side of the pair, since the silence and the new entry must not
// depend on which object was switched.
TEST(Triggers, SwitchingEitherSideOffSilencesThePairAndBackOnEntersAgain) {
    struct Case {
        const char* name;
        std::function<void(Engine&, bool on)> toggle;
    };
    const Case cases[] = {
        {"zone", [](Engine& e, bool on) { e.find("Zone")->set_active(on); }},
        {"bus", [](Engine& e, bool on) { e.find("Bus")->set_active(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneScene rig;
        rig.place_bus(40);
        rig.engine->run_frames(12);
        c.toggle(*rig.engine, false);
        // Cleared after the switch and before any frame, so what is heard from here on comes from
        // steps taken while the object is off.
        contact_log().clear();
        rig.engine->run_frames(30);
        EXPECT_TRUE(heard("Zone").empty());
        EXPECT_TRUE(heard("Bus").empty());
        c.toggle(*rig.engine, true);
        rig.engine->run_frames(3);
        // Switching back on counts as a new meeting although nothing moved: the first step gives
        // the entry and the second the stay.
        EXPECT_EQ(heard("Zone"), (Lines{"enter Bus", "stay Bus"}));
        EXPECT_EQ(rig.errors(), Lines{});
    }
}

// The zone is switched off in the middle of a step, while that step's contacts are still being
// reported.
TEST(Triggers, AZoneSwitchedOffByItsOwnEntryHandlerGivesNoStay) {
    ZoneScene rig;
    Engine& e = *rig.engine;
    e.find("Bus")->get_component<ContactProbe>()->switch_off_on_enter = "Zone";
    rig.place_bus(40);
    e.run_frames(30);
    // The trigger's side hears first; after the bus's handler switched the zone off, no stays.
    EXPECT_EQ(heard("Zone"), Lines{"enter Bus"});
    EXPECT_EQ(heard("Bus"), Lines{"enter Zone"});
    // The handler's order is withdrawn first, or the bus would switch the zone off again on the
    // next entry.
    e.find("Bus")->get_component<ContactProbe>()->switch_off_on_enter.clear();
    e.find("Zone")->set_active(true);
    e.run_frames(2);
    // The log was not cleared, so the first entry is still in it and the second is the one from
    // switching the zone back on.
    EXPECT_EQ(heard("Bus"), (Lines{"enter Zone", "enter Zone"}));
}

TEST(Triggers, ADestroyedZoneFallsSilent) {
    ZoneScene rig;
    rig.place_bus(40);
    rig.engine->run_frames(6);
    // Destroyed while the bus is inside, so the pair exists when one of its sides goes away; the
    // bus must hear no more stays and no error may be raised.
    destroy(rig.engine->find("Zone"));
    contact_log().clear();
    rig.engine->run_frames(30);
    EXPECT_TRUE(heard("Bus").empty());
    EXPECT_EQ(rig.errors(), Lines{});
}

// Wide is made first and the bus never leaves it, yet its stay must come after the entries of the
// two small zones made later.
TEST(Triggers, EntriesComeBeforeStaysAndEachInSceneOrder) {
    SystemsRig rig;
    rig.open([](Engine& e) {
        Ref<GameObject> bus = probed(e, "Bus", 0, 0);
        bus->add_component<RigidBody>();
        box(*bus, 2, 2, false);
        box(*probed(e, "Wide", 0, 0), 100, 100, true);
        box(*probed(e, "SmallA", 30, 0), 4, 4, true);
        box(*probed(e, "SmallB", 31, 0), 4, 4, true);
    });
    rig.engine->run_frames(3);
    EXPECT_EQ(heard("Bus"), (Lines{"enter Wide", "stay Wide"}));
    contact_log().clear();
    // The bus now covers x 29.5 to 31.5, inside SmallA (28 to 32) and SmallB (29 to 33), and is
    // still within Wide, which ends at 50.
    rig.engine->find("Bus")->set_position({30.5f, 0, 0});
    rig.engine->run_frames(2);
    Lines bus = heard("Bus");
    ASSERT_GE(bus.size(), 3u);
    // Two frames can hold a second step, whose stays would follow, so just the first three lines
    // are compared.
    Lines first_step(bus.begin(), bus.begin() + 3);
    EXPECT_EQ(first_step, (Lines{"enter SmallA", "enter SmallB", "stay Wide"}));
}

TEST(Triggers, OnlyPairsWithABodyAndNotWithinOneBodyCount) {
    SystemsRig rig;
    rig.open([](Engine& e) {
        box(*probed(e, "ZoneA", 0, 0), 10, 10, true);
        box(*probed(e, "ZoneB", 2, 0), 10, 10, true);  // two static zones overlapping
        box(*probed(e, "Kerb", 0, 2), 10, 1, false);   // a static kerb inside both
        // Placed 100 m away, so the only overlap the bus has is with its own door, which must not
        // count.
        Ref<GameObject> bus = probed(e, "Bus", 100, 0);
        bus->add_component<RigidBody>();
        box(*bus, 3, 10, false);
        box(*probed(e, "Door", 0, 0, 0, bus), 1, 1, true);  // the bus's own trigger
    });
    rig.engine->run_frames(30);
    EXPECT_TRUE(heard("ZoneA").empty());
    EXPECT_TRUE(heard("ZoneB").empty());
    EXPECT_TRUE(heard("Kerb").empty());
    EXPECT_TRUE(heard("Door").empty());
    EXPECT_TRUE(heard("Bus").empty());
}

// A bus heading yaw with a small nose collider 6 m ahead of its centre, and one zone.
TEST(Triggers, OverlapsFollowShapesOffsetsAndHeadings) {
    struct Case {
        const char* name;
        float yaw;
        bool circle;
        float zone_x, zone_z;
        bool overlaps;
    };
    const Case cases[] = {
        {.name = "nose ahead, heading north", .yaw = 0, .circle = false, .zone_x = 0, .zone_z = 6, .overlaps = true},
        {.name = "nose ahead, heading east", .yaw = 90, .circle = false, .zone_x = 6, .zone_z = 0, .overlaps = true},
        {.name = "heading east, zone to the north",
         .yaw = 90,
         .circle = false,
         .zone_x = 0,
         .zone_z = 6,
         .overlaps = false},
        {.name = "heading west", .yaw = -90, .circle = false, .zone_x = -6, .zone_z = 0, .overlaps = true},
        {.name = "round zone touching the nose",
         .yaw = 0,
         .circle = true,
         .zone_x = 1.4f,
         .zone_z = 6,
         .overlaps = true},
        {.name = "round zone just clear", .yaw = 0, .circle = true, .zone_x = 1.6f, .zone_z = 6, .overlaps = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemsRig rig;
        rig.open([&c](Engine& e) {
            Ref<GameObject> bus = probed(e, "Bus", 0, 0, c.yaw);
            bus->add_component<RigidBody>();
            box(*probed(e, "Nose", 0, 6, 0, bus), 1, 1, false);
            Ref<GameObject> zone = probed(e, "Zone", c.zone_x, c.zone_z);
            if (c.circle) {
                // Radius 1 plus the nose's 0.5 makes 1.5 m: a centre 1.4 m to the side overlaps,
                // one at 1.6 m does not.
                zone->add_component<CircleCollider>().radius = 1.0f;  // the nose reaches 0.5 m to each side
                zone->find_component<CircleCollider>()->set_trigger(true);
            } else {
                box(*zone, 2, 2, true);
            }
        });
        rig.engine->run_frames(3);
        EXPECT_EQ(heard("Zone").empty(), !c.overlaps);
    }
}

// The zone has no body and is moved by setting its position; at z 2 it covers -4 to 8, over the
// standing bus.
TEST(Triggers, AZoneTheLogicMovesOntoTheBusGivesAnEntry) {
    ZoneScene rig;
    rig.engine->run_frames(6);
    rig.engine->find("Zone")->set_position({0, 0, 2});
    rig.engine->run_frames(2);
    Lines bus = heard("Bus");
    ASSERT_FALSE(bus.empty());
    // Only the first line is checked, since the frames may also hold a step that adds a stay.
    EXPECT_EQ(bus[0], "enter Zone");
}

// The bus drives at the wall for 240 frames, about 4 s, and keeps pushing once there; the contact
// is reported at its start and not again while it lasts.
TEST(Collisions, ABeginReachesBothSidesOnce) {
    SystemsRig rig;
    rig.open([](Engine& e) {
        Ref<GameObject> bus = probed(e, "Bus", 0, 0);
        bus->add_component<RigidBody>();
        box(*bus, 3, 10, false);
        bus->add_component<VehicleDrive>();
        box(*probed(e, "Wall", 0, 20), 30, 1, false);
    });
    rig.engine->input().set_key("up", true);
    rig.engine->run_frames(240);
    EXPECT_EQ(heard("Bus"), Lines{"hit Wall"});
    EXPECT_EQ(heard("Wall"), Lines{"hit Bus"});
    // The wall stopped the bus: its front (5 m ahead of its centre) is at the wall's face.
    EXPECT_NEAR(rig.engine->find("Bus")->position().z, 14.5f, 0.1f);
}

// A solid collider switched off lets the bus through and begins no contact; switched back on
// where the bus touches it, it begins one anew. Off and on again between two steps, it never
// left: its contact goes on and begins nothing.
TEST(Collisions, AColliderSwitchedOffAndOnKeepsItsContactsRight) {
    struct Case {
        const char* name;
        const char* toggled;  // the object switched off and on
    };
    const Case cases[] = {{"the wall", "Wall"}, {"the bus's child shell", "Bus/Shell"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemsRig rig;
        rig.open([](Engine& e) {
            bus_with_shell(e);
            box(*probed(e, "Wall", 0, 20), 30, 1, false);
        });
        Engine& e = *rig.engine;
        e.input().set_key("up", true);
        e.run_frames(240);
        // The wall hears the child that holds the collider, not the bus. An assertion that stops
        // the test, as the rest needs a bus already touching the wall.
        ASSERT_EQ(heard("Wall"), Lines{"hit Shell"});
        // Off and on before the next step: the contact simply goes on.
        e.find(c.toggled)->set_active(false);
        e.find(c.toggled)->set_active(true);
        e.run_frames(30);
        EXPECT_EQ(heard("Wall"), Lines{"hit Shell"});
        // Off for a while: nothing begins; back on while touching: one new begin.
        e.input().set_key("up", false);
        // The key was released first: with it held, the bus would drive on through the gap and no
        // longer touch the wall when it comes back.
        e.find(c.toggled)->set_active(false);
        e.run_frames(30);
        EXPECT_EQ(heard("Wall"), Lines{"hit Shell"});
        e.find(c.toggled)->set_active(true);
        e.run_frames(3);
        // The log is never cleared in this test, so the earlier hit stands first and the second
        // line is the new contact.
        EXPECT_EQ(heard("Wall"), (Lines{"hit Shell", "hit Shell"}));
        EXPECT_EQ(rig.errors(), Lines{});
    }
}

// Objects and components added while the scene runs are taken up by the next step alone.
TEST(Triggers, AZoneAddedAtRunTimeOverTheBusGivesAnEntry) {
    ZoneScene rig;
    rig.engine->run_frames(6);
    // Made after frames have run, at the origin where the bus stands, so the bus is inside it from
    // its first step and nothing has to move.
    box(*probed(*rig.engine, "Late zone", 0, 0), 6, 12, true);
    rig.engine->run_frames(3);
    EXPECT_EQ(heard("Late zone"), (Lines{"enter Bus", "stay Bus"}));
    EXPECT_EQ(heard("Bus"), (Lines{"enter Late zone", "stay Late zone"}));
}

TEST(Triggers, ASolidBoxMadeATriggerReportsOverlaps) {
    SystemsRig rig;
    rig.open([](Engine& e) {
        Ref<GameObject> bus = probed(e, "Bus", 0, 0);
        bus->add_component<RigidBody>();
        box(*bus, 3, 10, false);
        box(*probed(e, "Zone", 0, 40), 6, 12, false);
    });
    // The frames before the change let the zone take part in steps as a solid box, so it is a
    // running collider that changes its kind.
    rig.engine->run_frames(3);
    rig.engine->find("Zone")->find_component<BoxCollider>()->set_trigger(true);
    rig.engine->run_frames(3);
    rig.engine->find("Bus")->set_position({0, 0, 40});
    rig.engine->run_frames(3);
    // Had the box stayed solid, the bus set down on it would have given a hit instead of an entry.
    EXPECT_EQ(heard("Zone"), (Lines{"enter Bus", "stay Bus"}));
}

// The shell starts as a static box with no body above it; once its parent gets a body, it must
// move with the parent and stop it at the wall.
TEST(Collisions, ABodyAddedAboveASolidBoxCarriesIt) {
    SystemsRig rig;
    rig.open([](Engine& e) {
        box(*probed(e, "Shell", 0, 0, 0, probed(e, "Bus", 0, 0)), 3, 10, false);
        box(*probed(e, "Wall", 0, 20), 30, 1, false);
    });
    rig.engine->run_frames(3);
    GameObject& bus = *rig.engine->find("Bus");
    // The drive is added before the body, the reverse of the other scenes, so it must cope with a
    // body that comes later.
    bus.add_component<VehicleDrive>();
    bus.add_component<RigidBody>();
    rig.engine->input().set_key("up", true);
    rig.engine->run_frames(240);
    EXPECT_EQ(heard("Wall"), Lines{"hit Shell"});
    EXPECT_NEAR(bus.position().z, 14.5f, 0.1f);
}

TEST(Collisions, AWallSwitchedOffLetsTheBusThrough) {
    SystemsRig rig;
    rig.open([](Engine& e) {
        Ref<GameObject> bus = probed(e, "Bus", 0, 0);
        bus->add_component<RigidBody>();
        bus->add_component<VehicleDrive>();
        box(*bus, 3, 10, false);
        box(*probed(e, "Wall", 0, 20), 30, 1, false);
    });
    // Switched off before the first frame, so the wall has never been solid in a step.
    rig.engine->find("Wall")->set_active(false);
    rig.engine->input().set_key("up", true);
    rig.engine->run_frames(240);
    EXPECT_TRUE(hits(heard("Bus")).empty());
    // Past 30 the whole bus is beyond the wall, whose far face is at 20.5; with the wall on, it
    // would have stopped at 14.5.
    EXPECT_GT(rig.engine->find("Bus")->position().z, 30.0f);
}

// A child's contacts are heard twice on the bus's side, by the child and by the parent with the
// body, while the zone and the wall hear only the child's name.
TEST(Collisions, AndTriggersOfAChildColliderAlsoReachTheBody) {
    SystemsRig rig;
    rig.open([](Engine& e) {
        bus_with_shell(e);
        box(*probed(e, "Zone", 0, 0), 6, 12, true);
        box(*probed(e, "Wall", 0, 20), 30, 1, false);
    });
    // Two frames hold a single step here, so each side has its entry and no stay yet.
    rig.engine->run_frames(2);
    EXPECT_EQ(heard("Zone"), Lines{"enter Shell"});
    EXPECT_EQ(heard("Shell"), Lines{"enter Zone"});
    EXPECT_EQ(heard("Bus"), Lines{"enter Zone"});
    contact_log().clear();
    rig.engine->input().set_key("up", true);
    rig.engine->run_frames(240);
    EXPECT_EQ(heard("Wall"), Lines{"hit Shell"});
    // Filtered, because the bus and its shell also hear stays from the zone as they drive out of
    // it; the wall hears none and is compared whole.
    EXPECT_EQ(hits(heard("Bus")), Lines{"hit Wall"});
    EXPECT_EQ(hits(heard("Shell")), Lines{"hit Wall"});
}

}  // namespace
}  // namespace sr::tests
