#pragma once
// The sky-selection screen, scene "SkySelect": the day sky, and a second one behind a video.
#include <string>
#include <vector>

#include "menus/selection_screen.h"

namespace sr {

class SkySelection : public SelectionScreen {
public:
    std::vector<Ref<GameObject>> Sky;
    Ref<GameObject> UnlockButton;

    // The most recently created screen; nothing reads it.
    static inline Ref<SkySelection> ls;

    SkySelection();
    void on_create() override { ls = ref_to(*this); }
    void OnSkySelect(std::int32_t no) { select(no); }

    static void describe(Describe<SkySelection>& d);

private:
    std::vector<Ref<GameObject>>& items() override { return Sky; }
    Ref<GameObject>& unlock_button() override { return UnlockButton; }
};

}  // namespace sr
