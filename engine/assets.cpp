/*
 * Keeps one table per kind of asset and hands out positions in it as ids, counted from 0 in the
 * order of adding. Shared templates do the work for all five kinds, and the Assets methods only
 * pick the table and wrap or unwrap the id. Usually a caller turns a name into an id once, then
 * reads the asset by id. Nothing is removed or reordered, so an id stays good as long as its
 * Assets object lives, but it means nothing in another one.
 */
#include "engine/assets.h"

#include "engine/errors.h"

namespace sr {

// Notes replace the single tone, so the duration field does not count once there are some: two
// notes of 0.25 s last 0.5 s, even with duration at 0.2.
float SoundRecipe::length() const {
    if (notes.empty()) return duration;
    float total = 0.0f;
    for (const auto& n : notes) total += n.duration;
    return total;
}

namespace {

// The duplicate check comes before any change, so a refused name leaves the table as it was. The
// id is the size before the push: the third asset gets 2. Names and items must grow together,
// since one id indexes both.
template <class Table, class T>
int add_to(Table& table, std::string name, T item, const char* kind) {
    if (table.by_name.count(name)) throw EngineError(std::string(kind) + " '" + name + "' is declared twice");
    int id = static_cast<int>(table.items.size());
    // The map takes its copy of the name here, before the next line moves the string away.
    table.by_name.emplace(name, id);
    table.names.push_back(std::move(name));
    table.items.push_back(std::move(item));
    return id;
}

template <class Table>
int find_in(const Table& table, std::string_view name) {
    auto it = table.by_name.find(std::string(name));
    return it == table.by_name.end() ? -1 : it->second;
}

// The reference points into a vector, so adding another asset of the same kind may invalidate it.
// Keep the id rather than the reference across adds.
template <class Table>
const auto& item_of(const Table& table, int id, const char* kind) {
    // A failed lookup gives -1, which must be caught before the cast below turns it into a huge
    // index.
    if (id < 0 || id >= static_cast<int>(table.items.size()))
        throw EngineError(std::string("no ") + kind + " asset with id " + std::to_string(id));
    return table.items[static_cast<std::size_t>(id)];
}

// Does not throw, so a trace or an error message can name an asset that was never set. The empty
// string is static because a reference to it is returned.
template <class Table>
const std::string& name_of(const Table& table, int id) {
    static const std::string none;
    if (id < 0 || id >= static_cast<int>(table.names.size())) return none;
    return table.names[static_cast<std::size_t>(id)];
}

}  // namespace

AudioClip Assets::add_sound(std::string name, SoundRecipe recipe) {
    return AudioClip{add_to(sounds_, std::move(name), std::move(recipe), "sound")};
}
Material Assets::add_material(std::string name, SkyMaterial material) {
    return Material{add_to(materials_, std::move(name), material, "material")};
}
Mesh Assets::add_mesh(std::string name, MeshAsset mesh) { return Mesh{add_to(meshes_, std::move(name), mesh, "mesh")}; }
Sprite Assets::add_sprite(std::string name, SpriteAsset sprite) {
    return Sprite{add_to(sprites_, std::move(name), std::move(sprite), "sprite")};
}
// Clips have no handle type of their own; their id is a plain int, with -1 for none.
int Assets::add_clip(std::string name, ClipAsset clip) {
    return add_to(clips_, std::move(name), std::move(clip), "clip");
}

AudioClip Assets::find_sound(std::string_view name) const { return AudioClip{find_in(sounds_, name)}; }
Material Assets::find_material(std::string_view name) const { return Material{find_in(materials_, name)}; }
Mesh Assets::find_mesh(std::string_view name) const { return Mesh{find_in(meshes_, name)}; }
Sprite Assets::find_sprite(std::string_view name) const { return Sprite{find_in(sprites_, name)}; }
int Assets::find_clip(std::string_view name) const { return find_in(clips_, name); }

const SoundRecipe& Assets::sound(AudioClip clip) const { return item_of(sounds_, clip.id, "sound"); }
const SkyMaterial& Assets::material(Material material) const { return item_of(materials_, material.id, "material"); }
const MeshAsset& Assets::mesh(Mesh mesh) const { return item_of(meshes_, mesh.id, "mesh"); }
const SpriteAsset& Assets::sprite(Sprite sprite) const { return item_of(sprites_, sprite.id, "sprite"); }
const ClipAsset& Assets::clip(int clip) const { return item_of(clips_, clip, "clip"); }

const std::string& Assets::sound_name(AudioClip clip) const { return name_of(sounds_, clip.id); }
const std::string& Assets::material_name(Material material) const { return name_of(materials_, material.id); }
const std::string& Assets::mesh_name(Mesh mesh) const { return name_of(meshes_, mesh.id); }
const std::string& Assets::sprite_name(Sprite sprite) const { return name_of(sprites_, sprite.id); }
const std::string& Assets::clip_name(int clip) const { return name_of(clips_, clip); }

}  // namespace sr
