// The control-scheme cycle: arrows, tilt, wheel, and back to the arrows with the log line;
// the change button moves the bus's or the car's switch by the vehicle number.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/behaviour_registry.h"
#include "scene_setup/custom_button.h"
#include "scene_setup/custom_change_controller.h"
#include "scene_setup/custom_controls.h"
#include "tests/menus/engine_fixture.h"
#include "tests/trace_query.h"

namespace sr::tests {
namespace {

// Builds the objects that a switch works on and reads the results back by path, so the names given
// here and the paths in the tests must agree.
class ControlFixture : public EngineFixture {
protected:
    // A switch of the given class with its own icons under Canvas/<prefix>..., all authored on
    // except the arrow buttons.
    void make_switch(const std::string& cls, const std::string& prefix, Ref<GameObject> canvas) {
        // The switch sits at the root, not under the canvas. With an empty prefix it is plain
        // "Switch", which is the name the cycle test presses.
        Ref<GameObject> object = make(prefix + "Switch");
        // The class is picked by name at run time. It must be registered and derive from
        // ControlSchemeSwitch, since the lookup is dereferenced directly and the cast is
        // unchecked.
        auto& s = static_cast<ControlSchemeSwitch&>(
            engine.world().add_behaviour(*object.get(), *BehaviourRegistry::instance().find(cls)));
        s.SteeringButton = make(prefix + "Steering", canvas);
        s.LeftRightButton = make(prefix + "LeftRight", canvas);
        s.MobileTiltButton = make(prefix + "Tilt", canvas);
        s.SteeringWheel = make(prefix + "Wheel", canvas);
        // The arrows begin hidden, so a test can see the press that first shows them.
        s.LeftMove = make(prefix + "Left", canvas, false);
        s.RightMove = make(prefix + "Right", canvas, false);
    }
    Ref<GameObject> controls_object() {
        Ref<GameObject> controls = make("Controls");
        // Starts on scheme 2 so that reading 0 after the first frame proves that starting the
        // scene changed it.
        controls->add_component<OnScreenControls>().set_scheme(2);
        return controls;
    }
    int scheme() { return engine.find("Controls")->get_component<OnScreenControls>()->scheme(); }
    // Counts over the recorded trace, not since the last press, so the expected numbers in the
    // tables are running totals.
    int zero_logs() { return count("log", {{"text", "0"}}); }
};

// The parameter is the class name of the switch. It is used both to create the component and to
// call its method, so both classes must pass the same table.
class ControlCycle : public ControlFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ControlCycle, FourPressesGoTiltWheelArrowsTilt) {
    engine.register_scene("Zorv City", [this](Engine&) {
        controls_object();
        make_switch(GetParam(), "", make("Canvas"));
    });
    engine.open_scene("Zorv City");
    engine.run_frame();
    // Starting puts the controls on the arrows and leaves the icons as authored.
    EXPECT_EQ(scheme(), 0);
    EXPECT_TRUE(active("Canvas/Steering") && active("Canvas/LeftRight") && active("Canvas/Tilt"));

    // What must hold after one press. The arrows field covers both the left and the right move
    // button.
    struct Press {
        int scheme;
        bool steering, left_right, tilt, arrows;
        int zero_logs;
        std::vector<std::string> steps;  // in this order
    };
    // Shared by the first and fourth presses, which both move from the arrows to tilt. It names
    // neither arrow button, so those keep whatever state they had.
    const std::vector<std::string> to_tilt = {"active Canvas/Steering true", "active Canvas/LeftRight false",
                                              "active Canvas/Tilt false", "controls 1"};
    // The scheme runs 0, then 1, 2, 0, 1. The one icon left showing stands for the scheme that the
    // next press will choose: under tilt (1) it is Steering, under the wheel (2) LeftRight, under
    // the arrows (0) Tilt. The arrow buttons come on at the third press and are still on after the
    // fourth.
    const Press presses[] = {{.scheme = 1,
                              .steering = true,
                              .left_right = false,
                              .tilt = false,
                              .arrows = false,
                              .zero_logs = 0,
                              .steps = to_tilt},
                             {.scheme = 2,
                              .steering = false,
                              .left_right = true,
                              .tilt = false,
                              .arrows = false,
                              .zero_logs = 0,
                              .steps = {"active Canvas/Steering false", "active Canvas/LeftRight true",
                                        "active Canvas/Tilt false", "controls 2"}},
                             {.scheme = 0,
                              .steering = false,
                              .left_right = false,
                              .tilt = true,
                              .arrows = true,
                              .zero_logs = 1,
                              .steps = {"active Canvas/Left true", "active Canvas/Right true",
                                        "active Canvas/LeftRight false", "active Canvas/Tilt true", "controls 0"}},
                             {.scheme = 1,
                              .steering = true,
                              .left_right = false,
                              .tilt = false,
                              .arrows = true,
                              .zero_logs = 1,
                              .steps = to_tilt}};
    int n = 0;
    for (const Press& p : presses) {
        SCOPED_TRACE(++n);
        // Marks the end of the trace before the press, so the steps compared below belong to this
        // press alone.
        const std::size_t from = trace_query::mark(engine.trace());
        engine.call_method(engine.find("Switch"), GetParam(), "ChangeControl");
        // The match is exact in order and number. A step counts even if it changes nothing: the
        // first press must record Steering being set true although it was authored on. Log lines
        // are not among the kinds asked for and are checked by the running total instead.
        EXPECT_THAT(trace_query::steps(engine.trace(), from, {"active", "controls"}),
                    ::testing::ElementsAreArray(p.steps));
        EXPECT_EQ(scheme(), p.scheme);
        EXPECT_EQ(active("Canvas/Steering"), p.steering);
        EXPECT_EQ(active("Canvas/LeftRight"), p.left_right);
        EXPECT_EQ(active("Canvas/Tilt"), p.tilt);
        EXPECT_EQ(active("Canvas/Left"), p.arrows);
        EXPECT_EQ(active("Canvas/Right"), p.arrows);
        // The wheel object was authored on and no expected step names it, so it must stay on
        // through the whole cycle.
        EXPECT_TRUE(active("Canvas/Wheel"));
        EXPECT_EQ(zero_logs(), p.zero_logs);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, ControlCycle, ::testing::Values("Custom_Change_Controller", "CustomControls"));

// The bus's and the car's switches keep their own place in the cycle; 0 (never chosen) is a car.
TEST_F(ControlFixture, ChangeButtonMovesTheChosenVehiclesSwitch) {
    engine.register_scene("Zorv City", [this](Engine&) {
        controls_object();
        Ref<GameObject> canvas = make("Canvas");
        // Both switches have the same class and share one Controls object; only the prefix keeps
        // their icons apart.
        make_switch("Custom_Change_Controller", "Bus", canvas);
        make_switch("Custom_Change_Controller", "Car", canvas);
        auto& button = add<CustomButton>(make("ChangeButton"));
        // The lookups need both switches to exist already, so the button is filled in last.
        button.BusCustom = engine.find("BusSwitch");
        button.CarCustom = engine.find("CarSwitch");
    });
    engine.open_scene("Zorv City");
    engine.run_frame();

    // The scheme is that of the shared Controls object, while the place in the cycle belongs to
    // the switch that was pressed.
    struct Press {
        int car_no;
        int scheme;
        const char* icon_on;  // the moved switch's icon that this press shows
        int zero_logs;
    };
    // Two presses for vehicle 7 take the bus's switch to 1 and 2. Vehicle 4 then gives 1, not 0,
    // because the car's switch is on its first press. Vehicle 0 moves that same switch on to 2.
    // The last press for 7 is the bus's third, so it gives 0 and the first log line.
    const Press presses[] = {{.car_no = 7, .scheme = 1, .icon_on = "Canvas/BusSteering", .zero_logs = 0},
                             {.car_no = 7, .scheme = 2, .icon_on = "Canvas/BusLeftRight", .zero_logs = 0},
                             {.car_no = 4, .scheme = 1, .icon_on = "Canvas/CarSteering", .zero_logs = 0},
                             {.car_no = 0, .scheme = 2, .icon_on = "Canvas/CarLeftRight", .zero_logs = 0},
                             {.car_no = 7, .scheme = 0, .icon_on = "Canvas/BusTilt", .zero_logs = 1}};
    int n = 0;
    for (const Press& p : presses) {
        SCOPED_TRACE(++n);
        // The number changes between presses in the same open scene, so the button has to follow
        // the stored value at each click.
        engine.store().set("CarNo", p.car_no);
        engine.call_method(engine.find("ChangeButton"), "CustomButton", "onClick");
        EXPECT_EQ(scheme(), p.scheme);
        EXPECT_TRUE(active(p.icon_on));
        EXPECT_EQ(zero_logs(), p.zero_logs);
    }
    // The car's switch was never pressed a third time: its arrows stay as authored.
    EXPECT_FALSE(active("Canvas/CarLeft"));
    // The bus's arrows were authored off and came on with its third press, the last row of the
    // table.
    EXPECT_TRUE(active("Canvas/BusLeft"));
}

}  // namespace
}  // namespace sr::tests
