/*
 * Paints the scene from above: it gathers the active objects into a list sorted by layer, chooses
 * a camera and a view, then paints ground, objects, light and weather, labels and arrows in that
 * order. collect fills the list, the headlights and the weather flags that the later steps read,
 * so it has to run first. Ground positions reach the screen through view_, which draw and
 * draw_minimap each set for their own area. The list points at live objects and assets, so it must
 * be collected again once the world changes. The minimap reuses it and puts view_ and
 * inside_vehicle_ back when done.
 */
#include "frontend/world_painter.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/clock.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/store/progress_store.h"
#include "engine/vehicle/chase_camera_impl.h"
#include "engine/vehicle/minimap_impl.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/world.h"
#include "frontend/painter.h"
#include "frontend/route_guide.h"
#include "frontend/sprite_icons.h"
#include "frontend/text_painter.h"
#include "scene_helpers/own_keys.h"

namespace sr {

namespace {

const Color default_ground{0.42f, 0.55f, 0.36f, 1.0f};
const Color glass{0.18f, 0.26f, 0.38f, 1.0f};
const Color tyre{0.08f, 0.08f, 0.08f, 1.0f};
const Color way_colour{0.2f, 0.85f, 1.0f, 0.95f};  // the planned way, on the map and the road

bool starts_with(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

struct Axes {
    float rx, rz;  // the object's right (local x) on the ground
    float fx, fz;  // its forward (local z)
};

// Only the yaw is used, so an object that pitches or rolls keeps axes of full length on the
// ground. At yaw 0 right is (1, 0) and forward is (0, 1).
Axes axes_of(const GameObject& o) {
    Quat heading = Quat::from_yaw(o.rotation().yaw());
    Vec3 r = heading.rotate({1, 0, 0});
    Vec3 f = heading.rotate({0, 0, 1});
    return {.rx = r.x, .rz = r.z, .fx = f.x, .fz = f.z};
}

Vec3 world_scale(const GameObject& o) {
    Vec3 s = o.local_scale();
    for (GameObject* p = o.parent().get(); p; p = p->parent().get()) {
        Vec3 ps = p->local_scale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

bool walking(const GameObject& o) {
    auto* animator = o.find_component<AnimatorImpl>();
    // The parameter is looked for before it is read, so people whose animator lacks "ToWalk"
    // simply stand.
    return animator && animator->enabled() && animator->has_parameter("ToWalk") && animator->get_bool("ToWalk");
}

// Alpha comes from the first colour alone; the second only tints.
Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a}; }

}  // namespace

WorldPainter::WorldPainter(Painter& painter, TextPainter& text) : painter_(painter), text_(text) {}

void WorldPainter::collect(Engine& engine) {
    drawables_.clear();
    headlights_.clear();
    raining_ = false;
    sun_off_ = false;
    // Filled as the walk goes on: a part finds its vehicle only if that was entered earlier, so
    // this relies on parents being visited before their children.
    std::set<const GameObject*> vehicles;
    int order = 0;
    const Assets& assets = engine.assets();
    engine.world().visit_active([&](GameObject& o) {
        // Noted before the renderer check, so a lamp with nothing to draw of its own still throws
        // its beam.
        if (starts_with(o.name(), "HeadLight")) headlights_.push_back(&o);
        auto* renderer = o.find_component<Renderer>();
        // A renderer showing the "rain" picture is the weather: streaks over the whole view.
        if (renderer && renderer->sprite.valid() && assets.sprite(renderer->sprite).shape == "rain") {
            raining_ = true;
            return false;
        }
        auto* mesh_filter = o.find_component<MeshFilter>();
        bool has_mesh = mesh_filter && mesh_filter->mesh().valid();
        if (!renderer && !has_mesh) return false;
        Drawable d;
        d.object = &o;
        if (renderer) {
            d.shape = renderer->shape;
            d.width = renderer->width;
            d.depth = renderer->depth;
            d.color = renderer->color;
            d.layer = renderer->layer;
            // Label and sprite are kept as pointers into the renderer and the assets, not as
            // copies.
            if (!renderer->label.empty()) d.label = &renderer->label;
            if (renderer->sprite.valid()) d.sprite = &assets.sprite(renderer->sprite);
        }
        if (has_mesh) {
            // The shown mesh wins over the renderer's own shape: the logic swaps meshes.
            const MeshAsset& mesh = assets.mesh(mesh_filter->mesh());
            // Only shape, size and colour are replaced; layer, label and sprite still come from
            // the renderer when there is one.
            d.shape = mesh.shape;
            d.width = mesh.width;
            d.depth = mesh.depth;
            d.color = mesh.color;
        }
        Vec3 s = world_scale(o);
        // Width runs along local x and depth along local z, so the height scale plays no part:
        // width 2 at a total x scale of 1.5 becomes 3.
        d.width *= s.x;
        d.depth *= s.z;
        // The climb stops at the first match, so a part belongs to the nearest vehicle above it.
        for (GameObject* p = o.parent().get(); p; p = p->parent().get())
            if (vehicles.count(p)) {
                d.vehicle = p;
                break;
            }
        if (d.shape == Shape::Vehicle) vehicles.insert(&o);
        // Numbered in scene order before the sort; draw_person uses it to give each walker a step
        // of its own.
        d.order = order++;
        drawables_.push_back(d);
        return false;
    });
    // A sun that is switched off would not turn up among the active objects, so this walk takes in
    // the inactive ones.
    engine.world().for_each_object([&](GameObject& o) {
        if (o.name() == "Sun" && !o.active_in_hierarchy()) sun_off_ = true;
    });
    // The stable sort keeps scene order within a layer, so objects of equal layer do not change
    // places where they overlap.
    std::stable_sort(drawables_.begin(), drawables_.end(),
                     [](const Drawable& a, const Drawable& b) { return a.layer < b.layer; });
}

// Front left, front right, back right, back left, in order round the outline so the result can be
// filled or closed as it is. Width 2 and depth 4 at the origin with yaw 0 give the ground points
// (-1, 2), (1, 2), (1, -2) and (-1, -2).
std::vector<Point> WorldPainter::corners_of(const Drawable& d) const {
    Vec3 p = d.object->position();
    Axes a = axes_of(*d.object);
    float hw = d.width / 2, hd = d.depth / 2;
    return {view_.to_screen(p.x - a.rx * hw + a.fx * hd, p.z - a.rz * hw + a.fz * hd),
            view_.to_screen(p.x + a.rx * hw + a.fx * hd, p.z + a.rz * hw + a.fz * hd),
            view_.to_screen(p.x + a.rx * hw - a.fx * hd, p.z + a.rz * hw - a.fz * hd),
            view_.to_screen(p.x - a.rx * hw - a.fx * hd, p.z - a.rz * hw - a.fz * hd)};
}

bool WorldPainter::draw(Engine& engine, SDL_FRect viewport) {
    World& world = engine.world();
    GameObject* internal = nullptr;
    GameObject* main = nullptr;
    GameObject* first = nullptr;
    float internal_view = 14.0f, main_view = 40.0f, first_view = 40.0f;
    // An internal camera beats a main one, and a main one beats the first found. Within each kind
    // the earliest wins, because a pointer once set is not replaced.
    world.for_each_active<CameraImpl>([&](CameraImpl& camera) {
        GameObject& o = camera.object();
        if (camera.internal && !internal) internal = &o, internal_view = camera.view;
        if ((camera.main || o.compare_tag("MainCamera")) && !main) main = &o, main_view = camera.view;
        if (!first) first = &o, first_view = camera.view;
    });
    GameObject* camera = internal ? internal : (main ? main : first);
    // Without a camera nothing is collected or painted, and the caller learns it from the false.
    if (!camera) return false;
    float across = internal ? internal_view : (main ? main_view : first_view);

    collect(engine);
    Vec3 centre = camera->position();
    auto* chase = camera->find_component<ChaseCameraImpl>();
    if (chase && chase->following()) centre = chase->follow_position();
    view_ = WorldView::north_up(viewport, centre.x, centre.z, across);
    // Heading-up: the view turns with the chase camera's smoothed heading, so the vehicle's
    // left is the screen's left whichever way it drives.
    if (chase && chase->following() && engine.store().get(own_keys::north_up) == 0) {
        // A stored north_up of zero means heading-up; any other value leaves the view as it was
        // built above.
        Vec3 right = Quat::from_yaw(chase->follow_yaw()).rotate({1, 0, 0});
        view_.face_right(right.x, right.z);
    }

    // Cleared for each draw, since the methods below branch on it and an earlier frame's vehicle
    // must not linger.
    inside_vehicle_ = nullptr;
    if (internal) {
        // The vehicle the camera sits in: an ancestor drawn as a vehicle, or the body a
        // vehicle shows among its children (the car's bodies are its children).
        auto within = [](const GameObject* o, const GameObject* root) {
            for (; o; o = o->parent().get())
                if (o == root) return true;
            return false;
        };
        // Climbs one ancestor at a time, so the closest one with a vehicle in its subtree decides.
        // within counts an object as inside itself, which covers the case where the ancestor is
        // the vehicle.
        for (GameObject* p = internal->parent().get(); p && !inside_vehicle_; p = p->parent().get())
            for (const auto& d : drawables_)
                if (d.shape == Shape::Vehicle && within(d.object, p)) {
                    inside_vehicle_ = d.object;
                    break;
                }
        if (inside_vehicle_) {
            // The inside view lays the vehicle along the screen, front to the right.
            Vec3 p = inside_vehicle_->position();
            Axes a = axes_of(*inside_vehicle_);
            float length = 0;
            for (const auto& d : drawables_)
                if (d.object == inside_vehicle_) length = d.depth;
            // Leaves room around the vehicle: one 10 long asks for at least 14 across, and a wider
            // camera view is kept. This replaces any heading-up view set earlier.
            view_ = WorldView::north_up(viewport, p.x, p.z, std::max(across, length * 1.4f));
            view_.face_right(a.fx, a.fz);
        }
    }

    Material sky = engine.sky();
    // A clip left on the renderer would also cut the ground and everything after it.
    SDL_RenderSetClipRect(painter_.renderer(), nullptr);
    if (sky.valid()) {
        const SkyMaterial& m = engine.assets().material(sky);
        painter_.vertical_gradient(viewport.x, viewport.y, viewport.w, viewport.h, m.top, m.bottom);
    } else {
        painter_.fill_rect(viewport.x, viewport.y, viewport.w, viewport.h, default_ground);
    }

    // Scaled in double before narrowing, as a float cannot hold a large nanosecond count exactly.
    // Every pulse and step of the frame uses this one time in seconds.
    float t = static_cast<float>(static_cast<double>(engine.clock().real_ns) * 1e-9);
    for (const auto& d : drawables_) draw_drawable(d, t, false);
    // After the objects, so dusk and rain cover them, and before the labels and arrows, which keep
    // their full brightness.
    draw_lights_and_weather(engine, t);
    for (const auto& d : drawables_) {
        // Skips the vehicle being looked into and whatever sits under another vehicle's roof.
        if (!d.label || d.object == inside_vehicle_ || (d.vehicle && d.vehicle != inside_vehicle_)) continue;
        Vec3 p = d.object->position();
        Point c = view_.to_screen(p.x, p.z);
        // The allowance of 200 pixels keeps a label whose centre is just outside the view but
        // whose words still reach into it.
        if (!view_.on_screen(c, 200)) continue;
        // 22 percent of the shorter side, within 11 to 24 pixels: 8 metres at 10 pixels per metre
        // give 17.6.
        float px = std::clamp(std::min(d.width, d.depth) * view_.pixels_per_metre * 0.22f, 11.0f, 24.0f);
        float box_w = std::max(d.width, d.depth) * view_.pixels_per_metre;
        // A dark backing under the words keeps them readable over light roofs and ground.
        auto lines = text_.wrap(*d.label, box_w, static_cast<int>(std::lround(px)));
        float text_w = 0;
        for (const auto& l : lines)
            text_w = std::max(text_w, static_cast<float>(text_.width_of(l, static_cast<int>(std::lround(px)))));
        float text_h = px * 1.3f * static_cast<float>(lines.size());
        // Backing and text share the centre c: the text box runs from px above it to px below, and
        // draw centres its block there. The height is an estimate of 1.3 times the letter size per
        // line.
        painter_.fill_rounded_rect(c.x - text_w / 2 - px * 0.4f, c.y - text_h / 2 - px * 0.15f, text_w + px * 0.8f,
                                   text_h + px * 0.3f, px * 0.4f, Color{0.05f, 0.07f, 0.12f, 0.6f});
        text_.draw(*d.label, SDL_FRect{c.x - box_w / 2, c.y - px, box_w, px * 2}, px, Color{1, 1, 1, 0.95f},
                   TextAlign::Center);
    }
    draw_edge_arrows(t);
    // Looking in from an internal camera there is no road ahead to point along.
    if (!inside_vehicle_) draw_guide_arrow(engine, t);
    return true;
}

void WorldPainter::draw_drawable(const Drawable& d, float t, bool minimap) {
    // A roof hides who sits inside, but for their heads in its windows, unless the internal
    // camera is looking in; looking in, of the vehicle's own parts only the people and the
    // panels (doors) show.
    if (d.vehicle && d.vehicle != inside_vehicle_) {
        // Heads are left out on the minimap, and in every other vehicle while the camera sits
        // inside one.
        if (!minimap && !inside_vehicle_ && d.shape == Shape::Person) {
            Vec3 p = d.object->position();
            draw_head_through_roof(d, view_.to_screen(p.x, p.z));
        }
        return;
    }
    if (d.vehicle && d.vehicle == inside_vehicle_ && d.shape != Shape::Person && d.shape != Shape::Box) return;
    Vec3 p = d.object->position();
    Point c = view_.to_screen(p.x, p.z);
    // The whole longer side is more than the distance from centre to corner at any rotation: a 10
    // x 10 box reaches about 7.1 and is allowed 10. Nothing is dropped while a corner still shows.
    float reach = std::max(d.width, d.depth) * view_.pixels_per_metre;
    if (!view_.on_screen(c, reach + 4)) return;
    float ppm = view_.pixels_per_metre;
    auto corners = corners_of(d);
    switch (d.shape) {
        case Shape::Box: {
            painter_.fill_convex(corners, d.color);
            if (!minimap) painter_.polyline(corners, std::max(1.0f, 0.25f * ppm), shade(d.color, 0.7f), true);
            break;
        }
        case Shape::Circle:
            painter_.fill_ellipse(c.x, c.y, d.width / 2 * ppm, d.depth / 2 * ppm, d.color);
            if (!minimap) painter_.ring(c.x, c.y, d.width / 2 * ppm, std::max(1.0f, 0.15f * ppm), shade(d.color, 0.7f));
            break;
        case Shape::Road: {
            painter_.fill_convex(corners, d.color);
            if (minimap) break;
            // Dashes along the long axis.
            Axes a = axes_of(*d.object);
            bool along_z = d.depth >= d.width;
            float length = along_z ? d.depth : d.width;
            float dx = along_z ? a.fx : a.rx, dz = along_z ? a.fz : a.rz;
            // Dashes of 2.5 metres start every 5: a road of 20 gets them at -9, -4, 1 and 6 from
            // its centre. One shorter than 3 gets none.
            for (float s = -length / 2 + 1.0f; s + 2.0f <= length / 2; s += 5.0f) {
                Point from = view_.to_screen(p.x + dx * s, p.z + dz * s);
                Point to = view_.to_screen(p.x + dx * (s + 2.5f), p.z + dz * (s + 2.5f));
                painter_.line(from, to, std::max(1.0f, 0.18f * ppm), Color{0.95f, 0.95f, 0.85f, 0.9f});
            }
            break;
        }
        case Shape::Zone: {
            Color fill = with_alpha(d.color, 0.35f);
            painter_.fill_convex(corners, fill);
            // A soft edge: a few outlines fading outwards.
            for (int i = 0; i < 3; ++i)
                painter_.polyline(corners, std::max(1.0f, (0.2f + 0.25f * static_cast<float>(i)) * ppm),
                                  with_alpha(d.color, 0.5f - 0.14f * static_cast<float>(i)), true);
            break;
        }
        case Shape::Marker:
            draw_marker(d, c, minimap ? 0.0f : t);
            break;
        case Shape::Vehicle:
            draw_vehicle(d, !minimap && d.object == inside_vehicle_);
            break;
        case Shape::Person:
            if (!minimap) draw_person(d, c, t);
            break;
    }
    if (d.sprite && !minimap) {
        // The icon takes 80 percent of the shorter side and stays upright on the screen however
        // the object is turned.
        float side = std::min(d.width, d.depth) * ppm * 0.8f;
        draw_icon(painter_, d.sprite->shape, SDL_FRect{c.x - side / 2, c.y - side / 2, side, side}, d.sprite->color);
    }
}

void WorldPainter::draw_vehicle(const Drawable& d, bool inside) {
    const GameObject& o = *d.object;
    Vec3 p = o.position();
    Axes a = axes_of(o);
    // Takes metres to the right and forward of the vehicle's centre. All its parts are given this
    // way, so they turn with the vehicle and with the view.
    auto at = [&](float lx, float lz) {
        return view_.to_screen(p.x + a.rx * lx + a.fx * lz, p.z + a.rz * lx + a.fz * lz);
    };
    float hw = d.width / 2, hd = d.depth / 2;
    float chamfer = std::min(hw, hd) * 0.35f;
    // Wheels first, so the body covers their inner half.
    for (float side : {-1.0f, 1.0f})
        for (float end : {-0.62f, 0.62f}) {
            // For a width of 2 the wheel's centre is 0.9 from the middle and it spans 0.66 to
            // 1.14, so 0.14 shows past the body.
            float wx = side * (hw - 0.05f * d.width), wz = end * hd;
            float tw = d.width * 0.12f, td = d.depth * 0.09f;
            painter_.fill_convex(
                {at(wx - tw, wz + td), at(wx + tw, wz + td), at(wx + tw, wz - td), at(wx - tw, wz - td)}, tyre);
        }
    // Listed in order round the outline. The front corners are cut by the full chamfer and the
    // rear ones by 0.4 of it, which tells front from back.
    std::vector<Point> body = {at(-hw + chamfer, hd),         at(hw - chamfer, hd),
                               at(hw, hd - chamfer),          at(hw, -hd + chamfer * 0.4f),
                               at(hw - chamfer * 0.4f, -hd),  at(-hw + chamfer * 0.4f, -hd),
                               at(-hw, -hd + chamfer * 0.4f), at(-hw, hd - chamfer)};
    painter_.fill_convex(body, d.color);
    painter_.polyline(body, std::max(1.0f, 0.08f * view_.pixels_per_metre), shade(d.color, 0.6f), true);
    if (inside) {
        // The inside: a floor within the walls, two rows of seats along an aisle, the driver's
        // seat at the front left and the door (the vehicle's child 0) on its hinge.
        float wall = std::max(0.12f, d.width * 0.07f);
        Color floor{0.78f, 0.76f, 0.7f, 1.0f};
        painter_.fill_convex({at(-hw + wall, hd - wall), at(hw - wall, hd - wall), at(hw - wall, -hd + wall),
                              at(-hw + wall, -hd + wall)},
                             floor);
        Color seat{0.25f, 0.38f, 0.62f, 1.0f};
        float seat_w = (d.width - 2 * wall) * 0.34f, seat_d = 0.55f;
        // (x0, z0) is the seat's rear left corner; the darker strip 0.15 deep along its rear edge
        // makes the backrest.
        auto seat_at = [&](float x0, float z0) {
            painter_.fill_convex({at(x0, z0 + seat_d), at(x0 + seat_w, z0 + seat_d), at(x0 + seat_w, z0), at(x0, z0)},
                                 seat);
            painter_.fill_convex({at(x0, z0 + 0.15f), at(x0 + seat_w, z0 + 0.15f), at(x0 + seat_w, z0), at(x0, z0)},
                                 shade(seat, 0.6f));
        };
        seat_at(-hw + wall, hd - wall - 1.2f);  // the driver
        // Rows start 1.4 behind the driver's seat and repeat every 1.05, leaving 0.5 between
        // seats. z is a seat's rear edge, so the loop ends before one would pass the back wall. A
        // vehicle 2 x 10 gets seven rows, and a short one may get none.
        for (float z = hd - wall - 2.6f; z > -hd + wall; z -= 1.05f) {
            seat_at(-hw + wall, z);
            seat_at(hw - wall - seat_w, z);
        }
        if (o.child_count() > 0) {
            // A door with its own Renderer is drawn from the list like any other object, so the
            // line is only for a bare hinge.
            if (GameObject* door = o.child(0).get(); door && !door->find_component<Renderer>()) {
                Vec3 dp = door->position();
                Axes da = axes_of(*door);
                float len = std::min(1.4f, d.depth * 0.15f);
                Point h = view_.to_screen(dp.x, dp.z);
                Point e = view_.to_screen(dp.x + da.fx * len, dp.z + da.fz * len);
                painter_.line(h, e, std::max(2.0f, 0.18f * view_.pixels_per_metre), Color{0.35f, 0.35f, 0.38f, 1.0f});
            }
        }
        // The roof and its windows would cover the seats, so the inside view ends here.
        return;
    }
    // The roof view: windscreen at the front, rear window, headlamps, and along a long
    // vehicle a row of roof windows over the seats, through which the seated show.
    if (d.depth > 6.0f) {
        // Each strip spans 15 to 80 percent of the half width, leaving a solid band along the
        // middle of the roof.
        for (float side : {-1.0f, 1.0f})
            painter_.fill_convex({at(side * hw * 0.15f, hd * 0.55f), at(side * hw * 0.8f, hd * 0.55f),
                                  at(side * hw * 0.8f, -hd * 0.7f), at(side * hw * 0.15f, -hd * 0.7f)},
                                 glass);
    }
    // Windscreen at the front, rear window, headlamps.
    painter_.fill_convex({at(-hw * 0.8f, hd * 0.82f), at(hw * 0.8f, hd * 0.82f), at(hw * 0.72f, hd * 0.62f),
                          at(-hw * 0.72f, hd * 0.62f)},
                         glass);
    painter_.fill_convex({at(-hw * 0.7f, -hd * 0.86f), at(hw * 0.7f, -hd * 0.86f), at(hw * 0.75f, -hd * 0.94f),
                          at(-hw * 0.75f, -hd * 0.94f)},
                         glass);
    for (float side : {-0.62f, 0.62f}) {
        Point lamp = at(side * hw, hd * 0.97f);
        painter_.fill_circle(lamp.x, lamp.y, std::max(1.5f, d.width * 0.09f * view_.pixels_per_metre),
                             Color{1.0f, 0.97f, 0.75f, 1.0f});
    }
}

void WorldPainter::draw_person(const Drawable& d, Point c, float t) {
    Axes a = axes_of(*d.object);
    float ppm = view_.pixels_per_metre;
    float r = std::max(2.0f, d.width / 2 * ppm);
    Vec3 p = d.object->position();
    if (walking(*d.object)) {
        // Feet swing forward and back in turn.
        float swing = std::sin(t * 9.0f + static_cast<float>(d.order)) * d.width * 0.45f;
        // The sides take opposite signs, so one foot is forward while the other is back. The
        // object's order shifts the phase, so walkers do not step in unison. The feet come before
        // the shoulders, which cover them near the body.
        for (float side : {-1.0f, 1.0f}) {
            float s = swing * side;
            Point foot = view_.to_screen(p.x + a.rx * side * d.width * 0.25f + a.fx * s,
                                         p.z + a.rz * side * d.width * 0.25f + a.fz * s);
            painter_.fill_circle(foot.x, foot.y, r * 0.3f, Color{0.15f, 0.15f, 0.2f, 1.0f});
        }
    }
    // A point one metre to the right is projected to learn which way the shoulders run on the
    // screen, so this holds for a turned view too. If both points coincide, the screen's own x
    // axis is used.
    Point right = view_.to_screen(p.x + a.rx, p.z + a.rz);
    float sx = right.x - c.x, sy = right.y - c.y;
    float len = std::sqrt(sx * sx + sy * sy);
    float ux = len > 0 ? sx / len : 1.0f, uy = len > 0 ? sy / len : 0.0f;
    std::vector<Point> shoulders;
    // Twelve points of an ellipse, r wide and 0.55 r deep to each side, turned by (ux, uy).
    for (int i = 0; i < 12; ++i) {
        float ang = 2 * pi * static_cast<float>(i) / 12;
        float ex = std::cos(ang) * r, ey = std::sin(ang) * r * 0.55f;
        shoulders.push_back({c.x + ux * ex - uy * ey, c.y + uy * ex + ux * ey});
    }
    painter_.fill_convex(shoulders, d.color);
    painter_.fill_circle(c.x, c.y, r * 0.5f, Color{0.96f, 0.82f, 0.66f, 1.0f});
    painter_.fill_pie(c.x, c.y, r * 0.5f, r * 0.5f, 0.0f, 1.0f, Color{0.2f, 0.14f, 0.1f, 0.45f});
}

void WorldPainter::draw_head_through_roof(const Drawable& d, Point c) {
    // Only someone sitting within the roof's outline is seen through it.
    const GameObject& v = *d.vehicle;
    Vec3 vp = v.position(), p = d.object->position();
    Axes a = axes_of(v);
    // The offset from the vehicle, measured along its right and forward axes, gives the seat
    // position in the vehicle's own frame however it is turned.
    float lx = (p.x - vp.x) * a.rx + (p.z - vp.z) * a.rz, lz = (p.x - vp.x) * a.fx + (p.z - vp.z) * a.fz;
    // The vehicle's entry is looked up because its width and depth there already include the
    // scale. Someone beyond half of either is not drawn at all.
    for (const auto& other : drawables_)
        if (other.object == d.vehicle) {
            if (std::abs(lx) > other.width / 2 || std::abs(lz) > other.depth / 2) return;
            break;
        }
    // The same head size as in draw_person, including the lower limit, so a head does not change
    // size when its owner gets in.
    float r = std::max(2.0f, d.width / 2 * view_.pixels_per_metre) * 0.5f;
    painter_.fill_circle(c.x, c.y, r, Color{0.96f, 0.82f, 0.66f, 1.0f});
    painter_.fill_pie(c.x, c.y, r, r, 0.0f, 1.0f, Color{0.2f, 0.14f, 0.1f, 0.6f});
}

void WorldPainter::draw_marker(const Drawable& d, Point c, float t) {
    float ppm = view_.pixels_per_metre;
    float r = std::max(4.0f, std::max(d.width, d.depth) / 2 * ppm);
    // One beat a second, between 0.88 and 1.12 of the radius.
    float pulse = 1.0f + 0.12f * std::sin(t * 2 * pi);
    painter_.fill_circle(c.x, c.y, r * pulse, with_alpha(d.color, 0.35f));
    painter_.ring(c.x, c.y, r * pulse, std::max(2.0f, r * 0.14f), shade(d.color, 1.3f));
    painter_.fill_circle(c.x, c.y, r * 0.35f, shade(d.color, 1.5f));
}

void WorldPainter::draw_edge_arrows(float t) {
    const SDL_FRect& vp = view_.viewport;
    float cx = vp.x + vp.w / 2, cy = vp.y + vp.h / 2;
    float margin = std::min(vp.w, vp.h) * 0.06f;
    for (const auto& d : drawables_) {
        if (d.shape != Shape::Marker) continue;
        Vec3 p = d.object->position();
        Point m = view_.to_screen(p.x, p.z);
        // The negative margin shrinks the tested area to the inset frame, so a marker in the outer
        // strip already gets an arrow.
        if (view_.on_screen(m, -margin)) continue;
        float dx = m.x - cx, dy = m.y - cy;
        float len = std::sqrt(dx * dx + dy * dy);
        // A marker exactly at the centre has no direction to divide by.
        if (len <= 0) continue;
        float ux = dx / len, uy = dy / len;
        // Where the ray from the centre leaves the inset frame.
        float hx = vp.w / 2 - margin, hy = vp.h / 2 - margin;
        // The nearer of the two borders is the one the ray meets first; 1e9 rules out a border it
        // runs parallel to. In a 1920 x 1080 view the frame lies 895.2 and 475.2 from the centre,
        // so direction (0.8, 0.6) reaches the side at 1119 and the bottom at 792, and the arrow
        // sits at the bottom.
        float k = std::min(ux != 0 ? hx / std::abs(ux) : 1e9f, uy != 0 ? hy / std::abs(uy) : 1e9f);
        Point tip{cx + ux * k, cy + uy * k};
        float size = margin * (0.8f + 0.1f * std::sin(t * 2 * pi));
        Point back{tip.x - ux * size, tip.y - uy * size};
        // (-uy, ux) is the direction turned by a right angle, which sets the two rear corners on
        // either side of the shaft.
        Point left{back.x - uy * size * 0.6f, back.y + ux * size * 0.6f};
        Point right{back.x + uy * size * 0.6f, back.y - ux * size * 0.6f};
        painter_.fill_convex({tip, left, right}, with_alpha(d.color, 1.0f));
        painter_.polyline({tip, left, right}, 2.0f, Color{0, 0, 0, 0.6f}, true);
    }
}

void WorldPainter::draw_guide_arrow(Engine& engine, float t) {
    // Only while the next target is out of sight: on screen, its marker says where to go.
    for (const auto& d : drawables_)
        if (d.shape == Shape::Marker) {
            Vec3 p = d.object->position();
            if (view_.on_screen(view_.to_screen(p.x, p.z))) return;
        }
    GameObject* vehicle = nullptr;
    // The first active minimap with a target names the vehicle to guide. Without one there is no
    // arrow.
    engine.world().for_each_active<MinimapImpl>([&](MinimapImpl& m) {
        if (!vehicle) vehicle = m.target().get();
    });
    if (!vehicle || !vehicle->active_in_hierarchy()) return;
    std::vector<roads::Point> way = way_to_next_target(engine, *vehicle);
    // A single point has no direction to follow.
    if (way.size() < 2) return;
    // A chevron on the road a little ahead of the vehicle, pointing the way along it.
    AlongWay here = along_way(way, 14.0f);
    float size = 3.2f * (1.0f + 0.08f * std::sin(t * 2 * pi));
    // Right is forward turned a quarter: forward (0, 1) gives right (1, 0), as in axes_of.
    float fx = here.direction.x, fz = here.direction.z, rx = fz, rz = -fx;
    auto at = [&](float ahead, float right) {
        return view_.to_screen(here.at.x + fx * ahead + rx * right, here.at.z + fz * ahead + rz * right);
    };
    std::vector<Point> chevron = {at(size, 0), at(-size * 0.6f, size), at(-size * 0.25f, 0), at(-size * 0.6f, -size)};
    // The notch at the back makes the chevron concave, so it is filled as two triangles that share
    // the line from tip to notch.
    painter_.fill_convex({chevron[0], chevron[1], chevron[2]}, way_colour);
    painter_.fill_convex({chevron[0], chevron[2], chevron[3]}, way_colour);
    painter_.polyline(chevron, std::max(1.5f, 0.15f * view_.pixels_per_metre), Color{0, 0, 0, 0.6f}, true);
}

void WorldPainter::draw_lights_and_weather(Engine& engine, float t) {
    SDL_Renderer* r = painter_.renderer();
    const SDL_FRect& vp = view_.viewport;
    Color light{1, 1, 1, 1};
    if (Material sky = engine.sky(); sky.valid()) {
        const SkyMaterial& m = engine.assets().material(sky);
        light = multiply(light, m.tint);
        // The sky's tint applies whenever there is a sky, its ambient colour only when the engine
        // takes ambient light from it.
        if (engine.ambient_from_sky()) light = multiply(light, m.ambient);
    }
    if (sun_off_) light = multiply(light, Color{0.55f, 0.55f, 0.62f, 1});
    if (light.r < 0.999f || light.g < 0.999f || light.b < 0.999f) {
        // MOD multiplies what is already painted: a channel at 200 under light of 0.55 becomes
        // 110. The blend mode is renderer state, so it is put back for the drawing that follows.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_MOD);
        painter_.fill_rect(vp.x, vp.y, vp.w, vp.h, Color{light.r, light.g, light.b, 1});
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    if (!headlights_.empty() && !inside_vehicle_) {
        // Added after the darkening, so the beams brighten the dimmed ground instead of being
        // dimmed with it.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
        for (GameObject* lamp : headlights_) {
            Vec3 p = lamp->position();
            Axes a = axes_of(*lamp);
            const float reach = 16.0f, spread = 0.4f;
            Point apex = view_.to_screen(p.x, p.z);
            // The beam ends 16 ahead of the lamp and 6.4 to either side. Its far corners are
            // black, which adds nothing, so the light fades out along the way.
            Point l = view_.to_screen(p.x + (a.fx - a.rx * spread) * reach, p.z + (a.fz - a.rz * spread) * reach);
            Point rr = view_.to_screen(p.x + (a.fx + a.rx * spread) * reach, p.z + (a.fz + a.rz * spread) * reach);
            Color warm{0.32f, 0.3f, 0.18f, 1.0f}, none{0, 0, 0, 1.0f};
            painter_.fill_convex_shaded({apex, l, rr}, {warm, none, none});
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    if (raining_) {
        Color streak{0.75f, 0.82f, 1.0f, 0.45f};
        float len = std::max(8.0f, vp.h * 0.025f);
        for (int i = 0; i < 160; ++i) {
            float fi = static_cast<float>(i);
            // Steps of the golden ratio spread the streaks evenly without random numbers or stored
            // state: the first three stand at 0.13, 0.75 and 0.37 of the width.
            float u = std::fmod(fi * 0.6180339f + 0.13f, 1.0f);
            // Each streak falls at its own 1.1 to 1.4 view heights a second and wraps back to the
            // top.
            float v = std::fmod(fi * 0.3819660f + t * (1.1f + 0.3f * std::fmod(fi * 0.77f, 1.0f)), 1.0f);
            Point a{vp.x + u * vp.w, vp.y + v * vp.h};
            painter_.line(a, {a.x - len * 0.25f, a.y + len}, 1.5f, streak);
        }
        painter_.fill_rect(vp.x, vp.y, vp.w, vp.h, Color{0.2f, 0.25f, 0.35f, 0.12f});
    }
}

void WorldPainter::draw_minimap(Engine& engine, const MinimapImpl& minimap, SDL_FRect rect) {
    GameObject* target = minimap.target().get();
    // The drawing helpers read view_ and inside_vehicle_, so both are swapped for the map and put
    // back at the end.
    WorldView saved = view_;
    GameObject* saved_inside = inside_vehicle_;
    inside_vehicle_ = nullptr;
    // Normally the list from draw is still there; it is gathered here only when empty.
    if (drawables_.empty()) collect(engine);
    // Without a target the map centres on the world's origin and shows neither way nor player
    // arrow.
    Vec3 c = target ? target->position() : Vec3{};
    view_ = WorldView::north_up(rect, c.x, c.z, minimap.view);
    SDL_Rect clip{to_pixels(rect.x), to_pixels(rect.y), to_pixels(rect.w), to_pixels(rect.h)};
    SDL_RenderSetClipRect(painter_.renderer(), &clip);
    painter_.fill_rect(rect.x, rect.y, rect.w, rect.h, Color{0.2f, 0.26f, 0.22f, 0.92f});
    for (const auto& d : drawables_)
        if (d.shape != Shape::Person && d.shape != Shape::Vehicle && d.shape != Shape::Marker)
            draw_drawable(d, 0, true);
    // The way to the next target along the roads, under the markers and the player.
    if (target) {
        std::vector<Point> way;
        for (const roads::Point& p : way_to_next_target(engine, *target)) way.push_back(view_.to_screen(p.x, p.z));
        if (way.size() >= 2) {
            // The wider dark line goes first and leaves an edge round the bright one: 6 and 3.6
            // pixels on a map 200 wide.
            painter_.polyline(way, std::max(4.0f, rect.w * 0.03f), Color{0, 0, 0, 0.5f}, false);
            painter_.polyline(way, std::max(2.5f, rect.w * 0.018f), way_colour, false);
        }
    }
    // Route markers drawn large enough to find at this scale, then the player as an arrow.
    for (const auto& d : drawables_) {
        if (d.shape != Shape::Marker) continue;
        Vec3 p = d.object->position();
        Point m = view_.to_screen(p.x, p.z);
        painter_.fill_circle(m.x, m.y, std::max(5.0f, rect.w * 0.035f), shade(d.color, 1.2f));
        painter_.ring(m.x, m.y, std::max(5.0f, rect.w * 0.035f), 2.0f, Color{0, 0, 0, 0.7f});
    }
    if (target) {
        Axes a = axes_of(*target);
        float s = std::max(6.0f, rect.w * 0.05f);
        Point centre = view_.to_screen(c.x, c.z);
        // Dividing by the pixels per metre puts the tip s pixels from the centre at any zoom, so
        // (ux, uy) below comes out with length 1.
        Point tip = view_.to_screen(c.x + a.fx * s / view_.pixels_per_metre, c.z + a.fz * s / view_.pixels_per_metre);
        float ux = (tip.x - centre.x) / s, uy = (tip.y - centre.y) / s;
        Point l{centre.x - ux * s * 0.6f - uy * s * 0.6f, centre.y - uy * s * 0.6f + ux * s * 0.6f};
        Point r{centre.x - ux * s * 0.6f + uy * s * 0.6f, centre.y - uy * s * 0.6f - ux * s * 0.6f};
        painter_.fill_convex({tip, l, centre, r}, Color{1, 1, 1, 1});
    }
    // The clip is lifted before the frame is drawn, so the map's edge does not cut into its line.
    SDL_RenderSetClipRect(painter_.renderer(), nullptr);
    painter_.outline_rect(rect.x, rect.y, rect.w, rect.h, 3.0f, Color{1, 1, 1, 0.85f});
    view_ = saved;
    inside_vehicle_ = saved_inside;
}

}  // namespace sr
