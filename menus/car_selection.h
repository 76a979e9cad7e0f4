#pragma once
// The vehicle-selection screen, scene "CarSelect": the cars and taxis, then the bus, as the game tables number them.
#include <cstdint>
#include <string>
#include <vector>

#include "menus/selection_screen.h"

namespace sr {

class CarSelection : public SelectionScreen {
public:
    std::vector<Ref<GameObject>> Car;
    Ref<GameObject> carunlockButton;
    // Kept from the screen's first design; nothing reads them.
    std::vector<Ref<GameObject>> locks;
    static inline std::int32_t car_no = 0;

    // The most recently created screen; nothing reads it.
    static inline Ref<CarSelection> ls;

    CarSelection();
    void on_create() override { ls = ref_to(*this); }
    void OnCarSelect(std::int32_t no) { select(no); }

    static void describe(Describe<CarSelection>& d);

private:
    std::vector<Ref<GameObject>>& items() override { return Car; }
    Ref<GameObject>& unlock_button() override { return carunlockButton; }
};

}  // namespace sr
