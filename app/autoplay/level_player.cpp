/*
 * Runs a control loop over the live scene: each pass either ends the level or sets the keys and
 * wheel and advances the engine by exactly one frame. The end dialogs are looked at first, then
 * whether the vehicle is free to move, then whether it is backing out of a standstill, and only
 * then is the route followed. RoadGraph supplies the path and RouteDriver turns it into throttle,
 * brake and wheel. Setup problems throw AutoplayError, while the way the drive itself ended is
 * returned in the result.
 */
#include "app/autoplay/level_player.h"

#include <cmath>

#include "app/autoplay/route_driver.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/vehicle/vehicle_drive.h"
#include "platform/game_tables.h"
#include "platform/physics.h"
#include "platform/timing.h"
#include "platform/ui.h"

namespace sr::autoplay {

namespace {

constexpr float give_up_after = 900;  // game seconds: no level takes this long
constexpr float run_on = 30;          // metres the path runs on past the goal
constexpr float stuck_after = 2.5f;   // seconds at a standstill with the throttle held
constexpr float back_up_for = 1.5f;   // seconds of reversing to get free

const char* const complete_dialog = "Canvas/CompleteDialog";
const char* const fail_dialogs[] = {"Canvas/FailDialog", "Canvas/GameDialogs/LevelFail", "Canvas/GameDialogs/LeveFail"};

float dist(Point a, Point b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The first route target that is shown, or null.
Ref<GameObject> shown_target(const Ref<GameObject>& targets) {
    if (!targets) return nullptr;
    // Child order decides when several targets are shown. Only the target's own active flag is
    // tested, not its parents'.
    for (const Ref<GameObject>& t : targets->children())
        if (t && t->active_self()) return t;
    return nullptr;
}

// Drops the height: routes and distances are worked out in the x-z plane.
Point ground(const GameObject& o) {
    Vec3 p = o.position();
    return {p.x, p.z};
}

}  // namespace

LevelResult LevelPlayer::play(int level, int vehicle) {
    Engine& engine = session_.engine();
    Input& input = engine.input();
    LevelResult r;
    r.level = level;
    r.vehicle = vehicle;
    const LevelPlan* plan = roads_.level(level);
    if (!plan) throw AutoplayError("the road file has no route for level " + std::to_string(level));
    session_.wait_for_scene("Zorv City", 30);
    // Both clocks start once the scene is open, so the time spent on the objective message counts
    // towards the level.
    float start_time = game_time();
    std::int64_t start_frame = engine.frame();

    bool bus = vehicle == game_tables().bus_number();
    std::string vehicle_path = bus ? "BigBus" : "SmallCar";
    Ref<GameObject> car = session_.find(vehicle_path);
    if (!car || !car->active_in_hierarchy()) throw AutoplayError("the chosen vehicle " + vehicle_path + " is not on");
    auto* drive = car->find_component<VehicleDrive>();
    auto* body = car->find_component<RigidBody>();
    if (!drive || !body) throw AutoplayError(vehicle_path + " has no drive or no rigid body");

    // A player reads the objective and taps OK, then picks the steering wheel (two taps of
    // the control-change button: tilt, then the wheel).
    std::string ok = std::string(bus ? "Canvas/BusMessage" : "Canvas/CarMessage") + "/Back/Ok";
    session_.wait_for([&] { return session_.active(ok); }, 10, "the objective message");
    session_.frames(30);
    session_.click(ok);
    session_.click("Canvas/HUD/ControlButton");
    session_.click("Canvas/HUD/ControlButton");

    RouteDriver driver(
        VehicleLimits{.max_speed = drive->max_speed, .turn_rate_deg = drive->turn_rate, .length = drive->length},
        pace_);
    // If the targets are not found, the loop below never sees one and waits with the controls
    // released until a dialog appears or the time limit ends it.
    Ref<GameObject> targets = session_.find(plan->targets);
    Ref<GameObject> zones = session_.find(plan->zones);
    // Starts out null, so the first frame with a shown target plans a path.
    Ref<GameObject> heading_for;
    float still_for = 0;
    float backing_up = 0;
    auto release = [&] {
        input.set_key("up", false);
        input.set_key("down", false);
        input.set_wheel(0);
    };

    for (;;) {
        // Completion is tested before failure, so it wins if both dialogs are active.
        if (session_.active(complete_dialog)) {
            r.completed = true;
            r.result = "completed";
            break;
        }
        bool failed = false;
        for (const char* f : fail_dialogs) failed = failed || session_.active(f);
        if (failed) {
            r.result = "failed";
            break;
        }
        if (game_time() - start_time > give_up_after) {
            r.result = "gave up";
            break;
        }
        float dt = delta_time();
        Ref<GameObject> target = shown_target(targets);
        if (body->is_kinematic() || !target) {
            // A zone holds the vehicle (or the last one has taken it): wait, hands off.
            release();
            // Forgetting the target forces a new plan when the vehicle is released, even if the
            // same target is still shown.
            heading_for = nullptr;
            still_for = 0;
            engine.run_frame();
            continue;
        }
        VehicleState state{.position = ground(*car), .yaw_deg = car->rotation().yaw(), .speed = drive->speed()};
        if (backing_up > 0) {
            // Counts down in game time: at 0.02 s a frame, 1.5 s of reversing takes about 75
            // frames.
            backing_up -= dt;
            input.set_key("up", false);
            input.set_key("down", true);
            input.set_wheel(0);
            if (backing_up <= 0) heading_for = nullptr;  // plan afresh from where it stands
            engine.run_frame();
            continue;
        }
        // A new plan is made for a new target, when there is no path yet, when the vehicle is over
        // 10 metres off it, or when it has reached the path's end, well beyond the goal.
        if (target != heading_for || !driver.has_path() || driver.off_path() > 10 || driver.past_end()) {
            Point goal = ground(*target);
            // Every other zone of the level waits its turn: entering it early would run the
            // route out of order.
            std::vector<Point> avoid;
            if (zones) {
                for (const Ref<GameObject>& z : zones->children()) {
                    if (!z || !z->active_in_hierarchy()) continue;
                    Point p = ground(*z);
                    // A zone within a metre of the target is taken as the target's own and must
                    // stay reachable, so it is not avoided.
                    if (dist(p, goal) > 1) avoid.push_back(p);
                }
            }
            std::vector<Point> path = roads_.plan(state.position, state.yaw_deg, goal, avoid, run_on);
            if (path.empty()) {
                r.result = "no road to the next target";
                break;
            }
            // The path includes the extra metres past the goal, so they are taken off to tell the
            // driver where to slow down: on a 180 metre path the goal lies at 150.
            driver.set_path(path, path_length(path) - run_on);
            heading_for = target;
        }
        DriveCommand cmd = driver.step(state);
        // Only an unbroken standstill counts; one frame without throttle, or at 0.3 or faster,
        // sets the timer back to zero.
        still_for = (cmd.throttle && std::fabs(state.speed) < 0.3f) ? still_for + dt : 0;
        if (still_for > stuck_after) {
            still_for = 0;
            // Reversing begins on the next pass; this frame still applies the driver's command.
            backing_up = back_up_for;
        }
        // Both keys are written each time, which also lets go of the "down" key held while
        // reversing.
        input.set_key("up", cmd.throttle);
        input.set_key("down", cmd.brake);
        input.set_wheel(cmd.wheel);
        engine.run_frame();
    }
    // Every way out of the loop comes through here, so no key stays held into the dialogs, the
    // menus or the next level.
    release();
    r.game_time = game_time() - start_time;
    r.frames = engine.frame() - start_frame;
    // Read while the level's scene is still open. If the gauge or the text is missing, the result
    // keeps its defaults of 0 and an empty string.
    if (Ref<GameObject> fuel = session_.find("Canvas/HUD/FuelGauge"))
        if (auto* image = fuel->find_component<Image>()) r.fuel = image->fill_amount();
    if (Ref<GameObject> text = session_.find("Canvas/HUD/TimeText"))
        if (auto* t = text->find_component<Text>()) r.time_left = t->text();
    return r;
}

}  // namespace sr::autoplay
