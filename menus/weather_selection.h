#pragma once
// The weather-selection screen, scene "WeatherSelect": dry, and rain behind a video.
#include <string>
#include <vector>

#include "menus/selection_screen.h"

namespace sr {

class WeatherSelection : public SelectionScreen {
public:
    std::vector<Ref<GameObject>> Weather;
    Ref<GameObject> UnlockButton;

    // The most recently created screen; nothing reads it.
    static inline Ref<WeatherSelection> ls;

    WeatherSelection();
    void on_create() override { ls = ref_to(*this); }
    void OnWeatherSelect(std::int32_t no) { select(no); }

    static void describe(Describe<WeatherSelection>& d);

private:
    std::vector<Ref<GameObject>>& items() override { return Weather; }
    Ref<GameObject>& unlock_button() override { return UnlockButton; }
};

}  // namespace sr
