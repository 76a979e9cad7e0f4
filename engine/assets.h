#pragma once
// The game's assets by name: sounds (synthesis recipes), sky materials, meshes, sprites and
// animation clips. The content loader adds them; the logic holds their ids (AudioClip,
// Material, Mesh, Sprite) and the animation players hold clips by id.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/math.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace sr {

enum class Wave { Square, Sine, Saw, Noise };

struct SoundRecipe {
    Wave wave = Wave::Square;
    float freq = 440.0f;
    float freq_end = 0.0f;  // 0: no sweep
    float duration = 0.2f;
    float volume = 0.5f;
    struct Note {
        float freq = 0.0f;
        float duration = 0.0f;
    };
    std::vector<Note> notes;  // when present, played one after another instead of freq/duration
    // Seconds the sound lasts.
    float length() const;
};

struct SkyMaterial {
    Color top{};
    Color bottom{};
    Color ambient{};
    Color tint{};
};

// What a Renderer or a mesh asset draws.
enum class Shape { Box, Circle, Road, Person, Vehicle, Marker, Zone };

struct MeshAsset {
    Shape shape = Shape::Box;
    float width = 1.0f;
    float depth = 1.0f;
    Color color{};
};

struct SpriteAsset {
    std::string shape;  // a small picture the window knows by name ("lock", "star", ...)
    Color color{};
};

enum class ClipProperty { Position, Yaw, Scale, Alpha, Fill, Active };

struct ClipTrack {
    std::string path;  // child path from the animated object; "" is the object itself
    ClipProperty property = ClipProperty::Position;
    struct Key {
        float t = 0.0f;
        float v[3] = {0, 0, 0};  // position: x, y, z; everything else: v[0]
    };
    std::vector<Key> keys;  // in time order
};

struct ClipAsset {
    float length = 1.0f;
    bool loop = false;
    bool real_time = false;  // plays while the game is paused (dialog animations)
    std::vector<ClipTrack> tracks;
};

class Assets {
public:
    // Each add names a new asset; a name given twice is an EngineError.
    AudioClip add_sound(std::string name, SoundRecipe recipe);
    Material add_material(std::string name, SkyMaterial material);
    Mesh add_mesh(std::string name, MeshAsset mesh);
    Sprite add_sprite(std::string name, SpriteAsset sprite);
    int add_clip(std::string name, ClipAsset clip);

    // Lookups by name; an invalid id (or -1) when absent.
    AudioClip find_sound(std::string_view name) const;
    Material find_material(std::string_view name) const;
    Mesh find_mesh(std::string_view name) const;
    Sprite find_sprite(std::string_view name) const;
    int find_clip(std::string_view name) const;

    // By id; an EngineError for an invalid id.
    const SoundRecipe& sound(AudioClip clip) const;
    const SkyMaterial& material(Material material) const;
    const MeshAsset& mesh(Mesh mesh) const;
    const SpriteAsset& sprite(Sprite sprite) const;
    const ClipAsset& clip(int clip) const;

    // Names by id ("" for an invalid id), for the trace and error messages.
    const std::string& sound_name(AudioClip clip) const;
    const std::string& material_name(Material material) const;
    const std::string& mesh_name(Mesh mesh) const;
    const std::string& sprite_name(Sprite sprite) const;
    const std::string& clip_name(int clip) const;

private:
    template <class T>
    struct Table {
        std::vector<std::string> names;
        std::vector<T> items;
        std::unordered_map<std::string, int> by_name;
    };
    Table<SoundRecipe> sounds_;
    Table<SkyMaterial> materials_;
    Table<MeshAsset> meshes_;
    Table<SpriteAsset> sprites_;
    Table<ClipAsset> clips_;
};

}  // namespace sr
