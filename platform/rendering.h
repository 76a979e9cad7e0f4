#pragma once
// Rendering settings: cameras, the sky, ambient light and the mesh an object shows.
#include "platform/scene.h"

namespace sr {

// A sky material asset by name (its colours are declared in the content files).
struct Material {
    int id = -1;
    bool valid() const { return id >= 0; }
    friend bool operator==(const Material&, const Material&) = default;
};

// A mesh asset by name (a shape the window draws).
struct Mesh {
    int id = -1;
    bool valid() const { return id >= 0; }
    friend bool operator==(const Mesh&, const Mesh&) = default;
};

class Camera : public Component {};

// The mesh an object shows.
class MeshFilter : public Component {
public:
    void set_mesh(Mesh mesh);  // traced as "mesh"
    Mesh mesh() const { return mesh_; }

protected:
    Mesh mesh_{};
};

void set_sky_material(Material material);  // traced as "sky"
Material sky_material();
// Ambient light is taken from the sky material; traced as "ambient".
void set_ambient_from_sky();

}  // namespace sr
