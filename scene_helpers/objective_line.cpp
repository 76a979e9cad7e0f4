/*
 * Looks up the stored level number in the game tables once, on creation, and copies that level's
 * English objective into the text.
 */
#include "scene_helpers/objective_line.h"

#include "menus/store_keys.h"
#include "platform/game_tables.h"
#include "platform/store.h"

namespace sr {

void ObjectiveLine::on_create() {
    if (const LevelInfo* level = game_tables().level(store_get_int(store_key::level_no)))
        Line->set_text(level->objective_en);
}

void ObjectiveLine::describe(Describe<ObjectiveLine>& d) { d.field("Line", &ObjectiveLine::Line); }

}  // namespace sr
