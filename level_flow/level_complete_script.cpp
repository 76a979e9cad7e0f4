#include "level_flow/level_complete_script.h"

#include <cstdint>

#include "menus/store_keys.h"
#include "platform/game_tables.h"
#include "platform/store.h"

namespace sr {

void LevelCompleteScript::on_start() {
    const std::int32_t level = store_get_int(store_key::level_no);
    const std::int32_t unlocked = store_get_int(store_key::unlock_levels);
    const LevelInfo* info = game_tables().level(level);
    if (info && info->rate_us) RateUsDialig->set_active(true);
    // Only from the highest open level, one step at a time (10 is the last level there is).
    if (level != 10 && unlocked == level && level < INT32_MAX) store_set_int(store_key::unlock_levels, level + 1);
}

void LevelCompleteScript::describe(Describe<LevelCompleteScript>& d) {
    d.field("RateUsDialig", &LevelCompleteScript::RateUsDialig);
}

}  // namespace sr
