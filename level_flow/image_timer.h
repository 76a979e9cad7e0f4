#pragma once
// The fuel gauge: a UI image whose fill is the vehicle's fuel. It drains a fixed step every
// frame (not every second: the level's fuel budget is counted in frames) and fails the level
// when it runs empty; the mission controllers refill it in the refuel zone.
#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

class LevelManage;

class Image_Timer : public Behaviour {
public:
    Ref<Image> Fuel_Filler;  // fill 1 full, 0 empty

private:
    Ref<LevelManage> lm;

public:
    bool timebar = false;  // true while the drain is suspended

private:
    Ref<GameObject> colli;  // the refuel zone last reported, switched off when full

public:
    void on_start() override;
    void on_update() override;

    // One drain step; at exactly empty the level fails once and the drain stops.
    void Fuel_empty();
    // Records the refuel zone the vehicle is in.
    void Refill_Collider_False(Ref<GameObject> col);
    // One refill step; at exactly full the zone goes off, Car is freed and the drain resumes.
    void Fuel_filler(Ref<GameObject> Car);

    static void describe(Describe<Image_Timer>& d);
};

}  // namespace sr
