#include "scene_helpers/objective_line.h"

#include "platform/store.h"

namespace sr {

void ObjectiveLine::on_create() {
    const std::string* lines[] = {&Level1, &Level2, &Level3, &Level4, &Level5, &Level6, &Level7, &Level8};
    std::int32_t level = store_get_int("LevelNo");
    if (level >= 1 && level <= 8) Line->set_text(*lines[level - 1]);
}

void ObjectiveLine::describe(Describe<ObjectiveLine>& d) {
    d.field("Line", &ObjectiveLine::Line)
        .field("Level1", &ObjectiveLine::Level1)
        .field("Level2", &ObjectiveLine::Level2)
        .field("Level3", &ObjectiveLine::Level3)
        .field("Level4", &ObjectiveLine::Level4)
        .field("Level5", &ObjectiveLine::Level5)
        .field("Level6", &ObjectiveLine::Level6)
        .field("Level7", &ObjectiveLine::Level7)
        .field("Level8", &ObjectiveLine::Level8);
}

}  // namespace sr
