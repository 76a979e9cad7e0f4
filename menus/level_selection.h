#pragma once
// The level-selection screen, scene "LevelSelection_sir": eight levels.
#include <cstdint>
#include <string>
#include <vector>

#include "menus/selection_screen.h"
#include "platform/ui.h"

namespace sr {

class LevelSelection : public SelectionScreen {
public:
    std::vector<Ref<GameObject>> Level;
    Ref<GameObject> levelunlockButton;
    // Kept from the screen's first design; nothing reads them.
    std::vector<Ref<GameObject>> locks;
    Sprite NormelImg;
    static inline std::int32_t level_no = 0;

    // The most recently created screen; nothing reads it.
    static inline Ref<LevelSelection> ls;

    LevelSelection();
    void on_create() override { ls = ref_to(*this); }
    void OnLevelSelect(std::int32_t no) { select(no); }

    static void describe(Describe<LevelSelection>& d);

private:
    std::vector<Ref<GameObject>>& items() override { return Level; }
    Ref<GameObject>& unlock_button() override { return levelunlockButton; }
};

}  // namespace sr
