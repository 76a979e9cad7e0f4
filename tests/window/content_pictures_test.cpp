// Every picture the content files name is one the window can draw.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "frontend/sprite_icons.h"

namespace sr::tests {
namespace {

TEST(ContentPictures, EverySpriteShapeInTheAssetsIsDrawn) {
    std::ifstream in(std::string(SCHOOLRUN_SOURCE_DIR) + "/content/assets.json");
    ASSERT_TRUE(in) << "content/assets.json";
    auto assets = nlohmann::json::parse(in);
    const auto& known = icon_shapes();
    for (const auto& [name, sprite] : assets.at("sprites").items()) {
        std::string shape = sprite.at("shape").get<std::string>();
        EXPECT_NE(std::find(known.begin(), known.end(), shape), known.end())
            << "sprite \"" << name << "\" has the shape \"" << shape << "\", which the window does not draw";
    }
}

}  // namespace
}  // namespace sr::tests
#endif
