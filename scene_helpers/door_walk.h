#pragma once
// Children who board walk from where they stand to the vehicle's door and on inside it;
// children who leave step out of the door and walk to where the scene placed each of them.
// The door is wherever the vehicle was held, so each path is laid when the group first shows
// (the mission switches it on as the door opens); a child walks only while its animator's
// "ToWalk" is on, and the three set off one after the other.
#include <vector>

#include "platform/math.h"
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

class DoorWalk : public Behaviour {
public:
    std::vector<Ref<GameObject>> Doors;  // the door of each vehicle; the one in play is used
    bool Boarding = true;                // true: into the door; false: out of it
    float Speed = 1.5f;                  // metres per second

    void on_create() override;
    void on_update() override;

    static void describe(Describe<DoorWalk>& d);

private:
    struct Walker {
        Ref<GameObject> child;
        std::vector<Vec3> points;  // world positions still to reach, in order
        float wait = 0;            // seconds of walking time before it sets off
    };
    void lay_paths();
    std::vector<Walker> walkers_;
};

}  // namespace sr
