#pragma once
// A behaviour with a field of every kind and a few needs, for the scene file tests.
#include <string>
#include <vector>

#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr::tests {

class Gauge : public Behaviour {
public:
    static void describe(Describe<Gauge>& d);
    static void register_once();

    bool on = false;
    std::int32_t count = 0;
    float rate = 0;
    std::string label;
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> stops;
    Ref<Image> bar;
    Ref<Text> caption;
    Ref<Camera> view;
    AudioClip sound;
    Material sky;
    std::vector<Material> skies;
    Mesh body;
    Sprite icon;

    int created = 0;
    int pings = 0;
    std::string said;
    std::int32_t picked = 0;

    void on_create() override { ++created; }
    void Ping() { ++pings; }
    void Say(std::string text) { said = std::move(text); }
    void Pick(std::int32_t no) { picked = no; }
};

}  // namespace sr::tests
