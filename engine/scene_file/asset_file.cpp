/*
 * Turns a parsed JSON document of assets into entries in Assets. The top-level key picks a read
 * function, and each named asset below it gets a reader of its own that fetches values, supplies
 * defaults and remembers whether anything was wrong. A read function works on a local value and
 * adds it as its last act, only if no fault came up, so a half-read asset is not stored. Faults
 * are gathered in the caller's list.
 */
#include "engine/scene_file/asset_file.h"

#include <optional>

#include "engine/assets.h"
#include "engine/scene_file/content_limits.h"
#include "engine/scene_file/json_file.h"

namespace sr {
namespace {

using nlohmann::json;

// Reads one asset's keys, recording the first fault; the asset is added only when none.
class AssetReader {
public:
    // Keeps references to the node and the fault list, so both must outlive the reader; the file
    // and item names are its own.
    AssetReader(const json& node, std::string file, std::string item, std::vector<SceneFault>& faults)
        : node_(node), file_(std::move(file)), item_(std::move(item)), faults_(faults) {}

    bool ok() const { return ok_; }
    // Only the first fault is recorded, but ok_ stays false from then on. Callers may therefore go
    // on reading with fallback values without flooding the list.
    void fault(const std::string& message) {
        if (ok_) faults_.push_back({.file = file_, .item = item_, .message = message});
        ok_ = false;
    }

    // Every key must be one of the known ones.
    void keys(std::initializer_list<const char*> known) {
        // When the node is no object this is the one fault reported, because get() then finds
        // nothing and each read quietly returns its fallback.
        if (!node_.is_object()) {
            fault("expected a JSON object, got " + json_kind(node_));
            return;
        }
        for (const auto& [key, value] : node_.items()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found) fault("unknown key \"" + key + "\"");
        }
    }
    // Null means the key is absent. A key written as JSON null is present, so it goes on to fail
    // the caller's type check. The pointer leads into the document and is not a copy.
    const json* get(const char* key) const {
        if (!node_.is_object()) return nullptr;
        auto it = node_.find(key);
        return it == node_.end() ? nullptr : &*it;
    }
    // A missing key gives the fallback without complaint; a value that is no number or out of
    // range records a fault and gives the fallback as well, so the caller needs no branch.
    float number(const char* key, float fallback) {
        const json* v = get(key);
        if (!v) return fallback;
        auto f = content_limits::bounded_float(*v);
        if (!f) {
            fault(std::string("\"") + key + "\" must be a number " +
                  content_limits::range_text(content_limits::max_magnitude));
            return fallback;
        }
        return *f;
    }
    bool boolean(const char* key, bool fallback) {
        const json* v = get(key);
        if (!v) return fallback;
        if (!v->is_boolean()) {
            fault(std::string("\"") + key + "\" must be true or false");
            return fallback;
        }
        return v->get<bool>();
    }
    std::string string(const char* key, const std::string& fallback) {
        const json* v = get(key);
        if (!v) return fallback;
        if (!v->is_string()) {
            fault(std::string("\"") + key + "\" must be a string");
            return fallback;
        }
        return v->get<std::string>();
    }
    // [r, g, b] or [r, g, b, a]
    Color color(const char* key, Color fallback) {
        const json* v = get(key);
        if (!v) return fallback;
        // Type and length are tested before the entries are indexed. Without a fourth number the
        // alpha is 1: [1, 0, 0] is opaque red.
        if (!v->is_array() || (v->size() != 3 && v->size() != 4) || !all_numbers(*v)) {
            fault(std::string("\"") + key + "\" must be [r, g, b] or [r, g, b, a]");
            return fallback;
        }
        Color c{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), 1.0f};
        if (v->size() == 4) c.a = (*v)[3].get<float>();
        return c;
    }
    // Every entry a number the engine holds (content_limits.h), so narrowing them is safe.
    static bool all_numbers(const json& array) {
        for (const auto& e : array)
            if (!content_limits::bounded_float(e)) return false;
        return true;
    }

private:
    const json& node_;
    std::string file_;
    std::string item_;
    std::vector<SceneFault>& faults_;
    bool ok_ = true;
};

// The match is exact and case-sensitive: "box" is found, "Box" is not.
std::optional<Shape> shape_named(const std::string& name) {
    static const std::pair<const char*, Shape> shapes[] = {
        {"box", Shape::Box},         {"circle", Shape::Circle}, {"road", Shape::Road}, {"person", Shape::Person},
        {"vehicle", Shape::Vehicle}, {"marker", Shape::Marker}, {"zone", Shape::Zone}};
    for (const auto& [n, s] : shapes)
        if (name == n) return s;
    return std::nullopt;
}

// Keys left out keep the values a fresh SoundRecipe has, except the wave, which is square.
void read_sound(AssetReader& r, const std::string& name, Assets& assets) {
    r.keys({"wave", "freq", "freq_end", "duration", "volume", "notes"});
    SoundRecipe s;
    std::string wave = r.string("wave", "square");
    if (wave == "square")
        s.wave = Wave::Square;
    else if (wave == "sine")
        s.wave = Wave::Sine;
    else if (wave == "saw")
        s.wave = Wave::Saw;
    else if (wave == "noise")
        s.wave = Wave::Noise;
    else
        r.fault("\"wave\" must be square, sine, saw or noise, not \"" + wave + "\"");
    s.freq = r.number("freq", s.freq);
    s.freq_end = r.number("freq_end", s.freq_end);
    s.duration = r.number("duration", s.duration);
    s.volume = r.number("volume", s.volume);
    // These checks run even after a bad number. They then see the fallback, and fault() drops any
    // message after the first.
    if (s.duration < 0) r.fault("\"duration\" must not be negative");
    // The message spells the limit out, so it has to change together with the constant. The same
    // goes for the notes below.
    if (s.duration > content_limits::max_sound_seconds) r.fault("\"duration\" is at most 600 seconds");
    if (s.volume < 0 || s.volume > 1) r.fault("\"volume\" must be from 0 to 1");
    if (const json* notes = r.get("notes")) {
        if (!notes->is_array())
            r.fault("\"notes\" must be an array of [freq, seconds]");
        else
            for (const auto& n : *notes) {
                // The order of the tests matters: n[1] is read only once n is known to be an array
                // of two numbers. [440, 0.5] passes, [440, -1] does not.
                if (!n.is_array() || n.size() != 2 || !AssetReader::all_numbers(n) || n[1].get<float>() < 0) {
                    r.fault("\"notes\" must be an array of [freq, seconds]");
                    break;
                }
                s.notes.push_back({n[0].get<float>(), n[1].get<float>()});
            }
        // Tested after the loop, because the limit applies to the notes together and not to each
        // one.
        if (s.length() > content_limits::max_sound_seconds) r.fault("\"notes\" last at most 600 seconds together");
    }
    if (r.ok()) assets.add_sound(name, std::move(s));
}

void read_material(AssetReader& r, const std::string& name, Assets& assets) {
    r.keys({"top", "bottom", "ambient", "tint"});
    SkyMaterial m;
    m.top = r.color("top", m.top);
    m.bottom = r.color("bottom", m.bottom);
    m.ambient = r.color("ambient", m.ambient);
    m.tint = r.color("tint", m.tint);
    if (r.ok()) assets.add_material(name, m);
}

void read_mesh(AssetReader& r, const std::string& name, Assets& assets) {
    r.keys({"shape", "size", "color"});
    MeshAsset m;
    std::string shape = r.string("shape", "box");
    if (auto s = shape_named(shape))
        m.shape = *s;
    else
        r.fault("\"shape\" must be box, circle, road, person, vehicle, marker or zone, not \"" + shape + "\"");
    // Without a size the mesh keeps its default width and depth and skips the checks.
    if (const json* size = r.get("size")) {
        if (size->is_array() && size->size() == 2 && AssetReader::all_numbers(*size)) {
            m.width = (*size)[0].get<float>();
            m.depth = (*size)[1].get<float>();
        }
        // Repeats the form test so that one message covers both a malformed size and one out of
        // range. [0, 5] has the right form and fails on the width.
        if (!size->is_array() || size->size() != 2 || !AssetReader::all_numbers(*size) || m.width <= 0 ||
            m.depth <= 0 || m.width > content_limits::max_size || m.depth > content_limits::max_size) {
            r.fault("\"size\" must be [width, depth], each above 0 and at most 10000 metres");
        }
    }
    m.color = r.color("color", m.color);
    if (r.ok()) assets.add_mesh(name, m);
}

void read_sprite(AssetReader& r, const std::string& name, Assets& assets) {
    r.keys({"shape", "color"});
    SpriteAsset s;
    s.shape = r.string("shape", "");
    // A sprite has no default picture: a missing shape reads as the empty string and is a fault,
    // whereas a mesh falls back to a box.
    if (s.shape.empty()) r.fault("\"shape\" must name the picture");
    s.color = r.color("color", s.color);
    if (r.ok()) assets.add_sprite(name, std::move(s));
}

// The tracks key may be left out, and the clip is then added without any. A track that is present
// needs a known property and at least one key.
void read_clip(AssetReader& r, const std::string& name, Assets& assets) {
    r.keys({"length", "loop", "real_time", "tracks"});
    ClipAsset clip;
    clip.length = r.number("length", clip.length);
    clip.loop = r.boolean("loop", clip.loop);
    clip.real_time = r.boolean("real_time", clip.real_time);
    if (clip.length <= 0) r.fault("\"length\" must be more than 0");
    const json* tracks = r.get("tracks");
    if (tracks && !tracks->is_array()) r.fault("\"tracks\" must be an array");
    if (tracks && tracks->is_array()) {
        // Stops at the first faulty track, since later faults would not be recorded anyway.
        for (std::size_t i = 0; i < tracks->size() && r.ok(); ++i) {
            const json& t = (*tracks)[i];
            std::string where = "track " + std::to_string(i) + ": ";
            if (!t.is_object()) {
                r.fault(where + "must be a JSON object");
                break;
            }
            // Checked by hand, because AssetReader::keys looks only at the asset's own node and
            // not at objects nested in it.
            for (const auto& [key, value] : t.items())
                if (key != "path" && key != "property" && key != "keys") r.fault(where + "unknown key \"" + key + "\"");
            ClipTrack track;
            if (t.contains("path")) {
                if (t["path"].is_string())
                    track.path = t["path"].get<std::string>();
                else
                    r.fault(where + "\"path\" must be a string");
            }
            static const std::pair<const char*, ClipProperty> properties[] = {
                {"position", ClipProperty::Position}, {"yaw", ClipProperty::Yaw},   {"scale", ClipProperty::Scale},
                {"alpha", ClipProperty::Alpha},       {"fill", ClipProperty::Fill}, {"active", ClipProperty::Active}};
            std::string property = t.value("property", std::string());
            bool known = false;
            for (const auto& [n, p] : properties)
                if (property == n) {
                    track.property = p;
                    known = true;
                }
            if (!known) {
                r.fault(where + "\"property\" must be position, yaw, scale, alpha, fill or active");
                break;
            }
            // A key is the time followed by its values, hence the size of values + 1 below: [0.5,
            // 1, 2, 3] for a position, [0.5, 90] for a yaw.
            std::size_t values = track.property == ClipProperty::Position ? 3 : 1;
            // Static, so the reference below has a lasting array to bind to when the track has no
            // keys. The empty array then leads to the same fault as "keys": [].
            static const json no_keys = json::array();
            const json& keys = t.contains("keys") ? t["keys"] : no_keys;
            float last_t = -1;
            for (const auto& k : keys) {
                if (!k.is_array() || k.size() != values + 1 || !AssetReader::all_numbers(k)) {
                    r.fault(where + (values == 3 ? "each key is [t, x, y, z]" : "each key is [t, v]"));
                    break;
                }
                ClipTrack::Key key;
                key.t = k[0].get<float>();
                for (std::size_t v = 0; v < values; ++v) key.v[v] = k[v + 1].get<float>();
                // Equal times are accepted: 0, 1, 1, 2 is in order, while 0, 2, 1 is a fault at
                // the third key.
                if (key.t < last_t) {
                    r.fault(where + "keys must be in time order");
                    break;
                }
                last_t = key.t;
                track.keys.push_back(key);
            }
            if (keys.empty()) r.fault(where + "a track needs at least one key");
            // A track that failed in its keys is pushed as well; the ok() test after the loop
            // keeps the whole clip out.
            clip.tracks.push_back(std::move(track));
        }
    }
    if (r.ok()) assets.add_clip(name, std::move(clip));
}

}  // namespace

// A wrong kind or group costs one fault and the loop moves on to the next. nlohmann::json keeps
// object keys sorted, so assets are read and faults listed in key order, not in the order of the
// file.
void read_assets(const json& document, const std::string& file, Assets& assets, std::vector<SceneFault>& faults) {
    if (!document.is_object()) {
        faults.push_back(
            {.file = file,
             .message = "the asset file holds a JSON object of sounds, materials, meshes, sprites, clips"});
        return;
    }
    using Read = void (*)(AssetReader&, const std::string&, Assets&);
    // The read functions share one signature so that they fit this table. A new kind needs a row
    // here and its name in the two messages that list the kinds.
    static const std::pair<const char*, Read> kinds[] = {{"sounds", read_sound},
                                                         {"materials", read_material},
                                                         {"meshes", read_mesh},
                                                         {"sprites", read_sprite},
                                                         {"clips", read_clip}};
    for (const auto& [kind, group] : document.items()) {
        Read read = nullptr;
        for (const auto& [n, r] : kinds)
            if (kind == n) read = r;
        if (!read) {
            faults.push_back({.file = file,
                              .item = kind,
                              .message = "unknown asset kind (sounds, materials, meshes, sprites, clips)"});
            continue;
        }
        if (!group.is_object()) {
            faults.push_back({.file = file, .item = kind, .message = "expected an object of assets by name"});
            continue;
        }
        for (const auto& [name, node] : group.items()) {
            // A fresh reader for each asset, so the first-fault rule applies per asset and one bad
            // entry does not mark the next as faulty. The item text reads like: sounds "horn".
            AssetReader reader(node, file, kind + " \"" + name + "\"", faults);
            read(reader, name, assets);
        }
    }
}

}  // namespace sr
