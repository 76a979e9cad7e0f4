#pragma once
// What a zone is doing, told on screen. Each route zone carries a ZoneCaption that notes when
// a vehicle last stood in it; the ZoneStrip shows the caption of the zone in use, with the
// boarding meter where the zone has one, and hides while a dialog covers the play.
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

class ZoneCaption : public Behaviour {
public:
    std::string Caption;     // "上车中… Boarding", "加油中… Refuelling" ...
    bool ShowMeter = false;  // stops and drop-offs show the boarding meter

    void on_trigger_enter(Collider& other) override { note(other); }
    void on_trigger_stay(Collider& other) override { note(other); }
    // A vehicle has been inside within the last few fixed steps of game time.
    bool in_use() const;

    static void describe(Describe<ZoneCaption>& d);

private:
    void note(Collider& other);
    bool touched_ = false;
    float last_touch_ = 0;
};

class ZoneStrip : public Behaviour {
public:
    std::vector<Ref<GameObject>> Zones;   // every route zone of the scene
    Ref<GameObject> Strip;                // switched on while a zone is in use
    Ref<Text> Caption;                    // gets that zone's caption
    Ref<GameObject> Meter;                // the boarding meter, shown where the zone says
    std::vector<Ref<GameObject>> Covers;  // dialogs under which the strip stays hidden

    void on_update() override;

    static void describe(Describe<ZoneStrip>& d);
};

}  // namespace sr
