#pragma once
// Runs our vehicle package each fixed step, around the physics step (the engine's frame loop
// calls it): after PhysicsSystem::sync has made and placed this step's bodies, drive() gives
// every VehicleDrive that has a body its velocity from the input and the scheme of the first
// active on-screen controls; after PhysicsSystem::step, follow_cameras() eases the active
// chase cameras towards their targets. Its lists are kept in scene order as the world reports
// components added and objects removed, so each pass runs in scene order.
#include <vector>

#include "engine/world.h"

namespace sr {

class ChaseCameraImpl;
class Input;
class OnScreenControls;
class PhysicsSystem;
class VehicleDrive;

class VehicleSystem : WorldListener {
public:
    // Listens to the world and tunes the physics' vehicle bodies; both must outlive it.
    VehicleSystem(World& world, PhysicsSystem& physics);
    ~VehicleSystem() override;
    VehicleSystem(const VehicleSystem&) = delete;
    VehicleSystem& operator=(const VehicleSystem&) = delete;

    // Drives the vehicles for a step of dt seconds: between the physics' sync and its step.
    void drive(const Input& input, float dt);
    // Eases the chase cameras after a physics step of dt seconds.
    void follow_cameras(float dt);
    // The scene was replaced: what survived the load is taken up again.
    void scene_changed(World& world);

private:
    enum class Part { None, Vehicle, Camera, Controls };
    Part part_of(const Component& component);
    bool is_vehicle(const GameObject& object) const;

    // WorldListener
    void component_added(Component& component) override;
    void object_removed(GameObject& object) override;

    World& world_;
    PhysicsSystem& physics_;
    KindCache<Part> parts_;
    std::vector<VehicleDrive*> vehicles_;      // scene order
    std::vector<ChaseCameraImpl*> cameras_;    // scene order
    std::vector<OnScreenControls*> controls_;  // scene order
};

}  // namespace sr
