#include "bench/scaled_city.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/content_dir.h"

namespace sr {

namespace {

using nlohmann::json;

int count_objects(const json& objects) {
    int n = 0;
    for (const auto& o : objects) {
        ++n;
        if (o.contains("children")) n += count_objects(o["children"]);
    }
    return n;
}

}  // namespace

ScaledContent write_scaled_content(int copies) {
    namespace fs = std::filesystem;
    const fs::path source = default_content_dir();
    // One folder per process: benchmark programs run side by side must not share one.
    const fs::path dir = fs::temp_directory_path() /
                         ("schoolrun-scaled-city-" + std::to_string(getpid()) + "-" + std::to_string(copies)) /
                         "content";
    fs::remove_all(dir.parent_path());
    fs::create_directories(dir.parent_path());
    fs::copy(source, dir, fs::copy_options::recursive);

    const fs::path scene_file = dir / "scenes" / "Zorv City.json";
    json scene = json::parse(std::ifstream(scene_file));
    json& roots = scene["objects"];
    const json* city = nullptr;
    for (const auto& o : roots)
        if (o["name"] == "City") city = &o;
    if (!city) throw std::runtime_error("\"Zorv City\" has no City object to copy");
    const json original = *city;
    // Copies on a grid of 400 m squares (the city is 376 m across), east of the real one.
    for (int k = 1; k <= copies; ++k) {
        json copy = original;
        copy["name"] = "City copy " + std::to_string(k);
        copy["position"] = {400.0 * (1 + (k - 1) % 8), 0.0, 400.0 * ((k - 1) / 8)};
        roots.push_back(std::move(copy));
    }
    std::ofstream(scene_file) << scene.dump(1) << '\n';
    return {dir, count_objects(roots)};
}

void remove_scaled_content(const ScaledContent& content) {
    std::error_code ignored;
    std::filesystem::remove_all(content.dir.parent_path(), ignored);
}

}  // namespace sr
