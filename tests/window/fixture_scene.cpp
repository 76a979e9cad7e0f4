// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include "fixture_scene.h"

#include "engine/behaviour_registry.h"
#include "engine/physics/colliders.h"
#include "engine/vehicle/vehicle_drive.h"
#include "frontend/letterbox.h"
#include "frontend/ui_painter.h"
#include "platform/android.h"
#include "platform/physics.h"

namespace sr::tests {

namespace {

// The handler a tap on the fixture's button runs.
class TapCounter : public Behaviour {
public:
    // The string logged matches the name describe() registers, so a test can compare tapped() with
    // the method names held in on_click.
    void Tap() { tapped().push_back("Tap"); }
    void Pause() { tapped().push_back("Pause"); }
    // Notes the tap before it calls the host, so the log shows the tap whatever the host then puts
    // on the screen.
    void Video() {
        tapped().push_back("Video");
        HostClass::open(host_player_class).static_object(host_activity_field).call("GameVideo1", {"2"});
    }
    static void describe(Describe<TapCounter>& d) {
        d.method("Tap", &TapCounter::Tap).method("Pause", &TapCounter::Pause).method("Video", &TapCounter::Video);
    }
};

void register_classes() {
    // The registry is a singleton while each test builds its own Fixture, so a static initialiser
    // makes the registration run once per process.
    static bool done = [] {
        BehaviourRegistry::instance().add<TapCounter>("TapCounter");
        return true;
    }();
    (void)done;
}

// Adds one picture under the given parent. The rectangle is in the 1920 x 1080 reference screen,
// not relative to the parent, and the returned component lets the caller set a sprite or a fill
// method on it.
ImageImpl& image(Engine& e, const std::string& name, Ref<GameObject> parent, UiRect rect, Color color) {
    Ref<GameObject> o = e.create_object(name, parent);
    auto& img = o->add_component<ImageImpl>();
    img.rect = rect;
    img.set_color(color);
    return img;
}

}  // namespace

// The log lives in a function static, so it outlasts any one Fixture and is built on first use.
std::vector<std::string>& tapped() {
    static std::vector<std::string> log;
    return log;
}

// The object needs a UI rectangle of its own. The steering wheel, at 400, 720 with a side of 320,
// maps to 266.7, 480 with a side of 213.3, so its centre is cut to pixel 373, 586.
Spot spot_of(const GameObject& object) {
    UiRect r;
    UiPainter::rect_of(object, r);
    Letterbox box = Letterbox::fit(1280, 720);
    SDL_FRect w = box.to_window(r);
    return Spot{static_cast<int>(w.x + w.w / 2), static_cast<int>(w.y + w.h / 2)};
}

Fixture::Fixture() {
    register_classes();
    // Taps left by an earlier test in the same process would otherwise show up in this one.
    tapped().clear();
    engine = std::make_unique<Engine>();
    engine->trace().set_recording(true);  // tests read back what the window's input did
    Assets& assets = engine->assets();
    // Added before the scene opens, because the scene's builder looks the sprite up by this name
    // for the Lock image.
    assets.add_sprite("lock", SpriteAsset{"lock", Color{1, 1, 1, 1}});
    engine->register_scene("Fixture", [](Engine& e) {
        Ref<GameObject> camera = e.create_object("Main Camera");
        camera->set_tag("MainCamera");
        // Straight above the bus, which stays at the origin, so the bus appears in the middle of
        // the frame where the pixel probes look for it.
        camera->set_local_position({0, 30, 0});
        auto& cam = camera->add_component<CameraImpl>();
        cam.main = true;
        cam.view = 40;

        Ref<GameObject> bus = e.create_object("Bus");
        bus->set_tag("Player");
        bus->add_component<RigidBody>();
        auto& collider = bus->add_component<BoxCollider>();
        // The collider, the drive and the renderer each hold the bus's size of 3 by 10; change
        // them together or the picture and the physics disagree.
        collider.width = 3;
        collider.depth = 10;
        auto& drive = bus->add_component<VehicleDrive>();
        drive.length = 10;
        drive.width = 3;
        auto& body = bus->add_component<Renderer>();
        body.shape = Shape::Vehicle;
        body.width = 3;
        body.depth = 10;
        body.color = bus_red;
        Ref<GameObject> door = e.create_object("Door", bus);
        door->set_local_position({1.5f, 0, 3});
        // A child of the bus, so it rides along. The main camera above sees only the roof here.
        Ref<GameObject> seated = e.create_object("Seated", bus);
        seated->set_local_position({0, 0, -2});
        auto& kid = seated->add_component<Renderer>();
        kid.shape = Shape::Person;
        kid.width = 0.8f;
        kid.depth = 0.8f;
        // The internal camera test counts pixels of exactly this colour, so it must differ from
        // the others in the scene.
        kid.color = Color{0.1f, 0.9f, 0.9f, 1};
        // Created inactive: the main camera draws until a test switches this one on.
        Ref<GameObject> inside = e.create_object("Internal Camera", bus, false);
        auto& icam = inside->add_component<CameraImpl>();
        icam.internal = true;
        icam.view = 14;

        Ref<GameObject> target = e.create_object("Target");
        // Far out along +x, beyond the main camera's picture, so the target can only show as an
        // arrow at the right edge.
        target->set_local_position({200, 0, 0});
        auto& marker = target->add_component<Renderer>();
        marker.shape = Shape::Marker;
        marker.width = 4;
        marker.depth = 4;
        marker.color = Color{1, 0.9f, 0.1f, 1};

        Ref<GameObject> canvas = e.create_object("Canvas");
        image(e, "Meter", canvas, UiRect{100, 100, 400, 40}, meter_green).fill_method = FillMethod::Horizontal;
        image(e, "MessageBox", canvas, UiRect{460, 700, 1000, 200}, panel_blue);
        // Found by path, so the MessageBox has to exist before this line.
        Ref<GameObject> message = e.create_object("Message", e.find("Canvas/MessageBox"));
        auto& text = message->add_component<TextImpl>();
        // Leaves a margin of 20 on each side of the box, where a probe finds bare panel; the text
        // test scans this same rectangle.
        text.rect = UiRect{480, 720, 960, 160};
        text.size = 64;
        text.set_color(Color{1, 1, 1, 1});
        text.set_text("从公共汽车站接孩子");
        image(e, "Item", canvas, UiRect{1500, 100, 200, 200}, Color{0.5f, 0.5f, 0.5f, 1});
        image(e, "Lock", e.find("Canvas/Item"), UiRect{1550, 150, 100, 100}, Color{1, 1, 1, 1}).sprite =
            e.assets().find_sprite("lock");
        image(e, "Go", canvas, UiRect{1700, 900, 200, 150}, Color{0.9f, 0.6f, 0.1f, 1});
        auto& go = e.find("Canvas/Go")->add_component<Button>();
        // The handler is given by names: object path, class and method. All three buttons name
        // Canvas/Go, which holds the scene's one TapCounter, so the buttons need none of their
        // own.
        go.on_click.push_back({"Canvas/Go", {}, "TapCounter", "Tap", ""});
        e.find("Canvas/Go")->add_component<TapCounter>();
        // An icon on the button: a tap on it reaches the button.
        image(e, "Icon", e.find("Canvas/Go"), UiRect{1760, 940, 80, 70}, Color{1, 1, 1, 1});
        image(e, "PauseButton", canvas, UiRect{1800, 40, 90, 90}, Color{0.9f, 0.7f, 0.1f, 1});
        e.find("Canvas/PauseButton")
            ->add_component<Button>()
            .on_click.push_back({"Canvas/Go", {}, "TapCounter", "Pause", ""});
        image(e, "VideoButton", canvas, UiRect{1500, 400, 200, 100}, Color{0.2f, 0.7f, 0.9f, 1});
        e.find("Canvas/VideoButton")
            ->add_component<Button>()
            .on_click.push_back({"Canvas/Go", {}, "TapCounter", "Video", ""});
        Ref<GameObject> controls = e.create_object("Controls", canvas);
        controls->add_component<OnScreenControls>();
        image(e, "LeftMove", controls, UiRect{60, 860, 170, 170}, Color{1, 1, 1, 0.7f});
        image(e, "SteeringWheel", controls, UiRect{400, 720, 320, 320}, Color{1, 1, 1, 0.7f});
        // A clear overlay over the whole screen (a faded-out fade) must not swallow taps.
        image(e, "Clear", canvas, UiRect{0, 0, 1920, 1080}, Color{0, 0, 0, 0});
        // A black cover over the whole screen that starts inactive; it would blacken the probes if
        // inactive objects were drawn.
        Ref<GameObject> hidden = e.create_object("Hidden", canvas, false);
        auto& cover = hidden->add_component<ImageImpl>();
        cover.rect = UiRect{0, 0, 1920, 1080};
        cover.set_color(Color{0, 0, 0, 1});
    });
    engine->open_scene("Fixture");
    // One frame is run here, so a test starts from a scene that has already been updated once.
    engine->run_frame();
}

}  // namespace sr::tests
#endif
