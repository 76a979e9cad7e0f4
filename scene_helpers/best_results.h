#pragma once
// Best results per level. BestResult sits in the completion dialog: when the dialog opens it
// reads this run's time and fuel left off the HUD, keeps each in the store when it beats the
// best, and shows the run against the best. BestBadge sits on a level-selection item and
// shows that level's best with one to three stars.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/reflection.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

class BestResult : public Behaviour {
public:
    Ref<Text> TimeText;  // the HUD's countdown, "MM : SS"
    Ref<Image> FuelGauge;
    Ref<Text> Result;

    void on_create() override;

    // Seconds in a countdown text ("01 : 05" is 65); none when it is not one.
    static std::optional<std::int32_t> seconds_in(const std::string& countdown);

    static void describe(Describe<BestResult>& d);
};

class BestBadge : public Behaviour {
public:
    std::int32_t Level = 0;
    std::int32_t TwoStars = 0;    // seconds left that earn a second star
    std::int32_t ThreeStars = 0;  // and a third
    Ref<Text> Line;
    Ref<Image> Star1, Star2, Star3;

    void on_create() override;

    // Stars for a best time left: none before the level is finished, else one to three.
    int stars(std::int32_t best_time_left, bool finished) const;

    static void describe(Describe<BestBadge>& d);
};

}  // namespace sr
