/*
 * Copies the city out of the game's scene file as a description and builds it into an open engine.
 * city_copies does the reading, layout and checking without an engine, so one result can serve
 * many builds through add_city_copies.
 */
#include "bench/scaled_city.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/content_dir.h"
#include "engine/engine.h"
#include "engine/scene_file/scene_build.h"
#include "engine/scene_file/scene_fault.h"

namespace sr {

CityCopies city_copies(int copies) {
    using nlohmann::json;
    const auto file = default_content_dir() / "scenes" / "Zorv City.json";
    json scene = json::parse(std::ifstream(file));
    // Points into scene, so scene has to outlive the copying loop below.
    const json* city = nullptr;
    for (const auto& o : scene["objects"])
        if (o["name"] == "City") city = &o;
    if (!city) throw std::runtime_error("\"Zorv City\" has no City object to copy");
    json document = {{"scene", "City copies"}, {"objects", json::array()}};
    // Copies on a grid of 400 m squares (the city is 376 m across), east of the real one.
    for (int k = 1; k <= copies; ++k) {
        json copy = *city;
        copy["name"] = "City copy " + std::to_string(k);
        // Eight to a row: k = 8 lands at x 3200, z 0, and k = 9 at x 400, z 400, as (k - 1) / 8 is
        // integer division.
        copy["position"] = {400.0 * (1 + (k - 1) % 8), 0.0, 400.0 * ((k - 1) / 8)};
        document["objects"].push_back(std::move(copy));
    }
    std::vector<SceneFault> faults;
    CityCopies out;
    out.description = read_scene(document, "City copies", "", faults);
    if (!faults.empty()) throw std::runtime_error(describe_faults(faults));
    out.objects = static_cast<int>(out.description.object_count());
    return out;
}

void add_city_copies(Engine& engine, const CityCopies& copies) {
    build_scene(engine, copies.description, engine.assets());
}

}  // namespace sr
