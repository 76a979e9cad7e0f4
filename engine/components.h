#pragma once
// The engine's own component classes, with the configuration the scene loader fills in and
// the window reads. Each derives from its platform class where the logic sees one and is
// named after it with "Impl" (Image: ImageImpl), so the logic's get_component<Image>() finds
// an ImageImpl. (Colliders, bodies and the vehicle kit live in physics/ and vehicle/.)
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

// A rectangle of the 1920 x 1080 reference screen, pixels from the top-left.
struct UiRect {
    float x = 0, y = 0, w = 100, h = 100;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };
enum class ImageShape { Rect, Round };

class ImageImpl : public Image {
public:
    UiRect rect;
    Sprite sprite;
    FillMethod fill_method = FillMethod::None;
    ImageShape shape = ImageShape::Rect;
};

enum class TextAlign { Left, Center, Right };

class TextImpl : public Text {
public:
    UiRect rect;
    float size = 32.0f;
    TextAlign align = TextAlign::Left;
};

// A UI button: tapping it runs its handlers in order (Engine::click).
class Button : public Component {
public:
    struct Handler {
        std::string object_path;  // resolved when the handler runs, unless object is set
        Ref<GameObject> object;
        std::string class_name;
        std::string method;
        std::string arg;
    };
    std::vector<Handler> on_click;
    bool pressed = false;  // held down in the window this frame
};

// An audio source with its settings and the one-shots it is playing, for the window's mixer.
class AudioSourceImpl : public AudioSource {
public:
    AudioClip clip;
    bool loop = false;
    bool play_on_awake = false;
    float volume = 1.0f;
    bool playing = false;  // the source's own clip (a loop or play-on-awake)
    struct OneShot {
        AudioClip clip;
        std::int64_t start_real_ns = 0;
    };
    std::vector<OneShot> one_shots;  // finished ones are dropped at the end of each frame
};

// An animation player: the clips it holds (assets) and the one playing.
class AnimationImpl : public Animation {
public:
    // Holds the clip asset under its asset name.
    void add_clip(const std::string& name, int clip_id);
    const std::vector<int>& clip_ids() const { return clip_ids_; }

    int current = -1;           // clip asset playing, -1 none
    std::int64_t start_ns = 0;  // game or real time (as the clip says) when it began
    bool finished = false;

private:
    std::vector<int> clip_ids_;  // parallel to clip_names_
};

// An animator: boolean parameters, and optionally a walk along a path of points (in the
// parent's space) that moves the object while "ToWalk" is true, scaled by the speed.
class AnimatorImpl : public Animator {
public:
    void add_parameter(const std::string& name, bool value);

    struct Walk {
        std::vector<std::pair<float, float>> points;  // x, z
        float speed = 1.5f;                           // metres per second
        std::size_t next = 0;                         // the point it is heading for
    };
    bool has_walk = false;
    Walk walk;

    // Moves the object along the walk for this much game time while "ToWalk" is true.
    void advance_walk(float game_seconds);
};

class CameraImpl : public Camera {
public:
    bool main = false;
    float view = 40.0f;     // metres across
    bool internal = false;  // shows the vehicle's inside
};

class MeshFilterImpl : public MeshFilter {
public:
    // Sets the mesh without tracing (the scene's own setting).
    void init(Mesh mesh) { mesh_ = mesh; }
};

// How the window draws an object.
class Renderer : public Component {
public:
    Shape shape = Shape::Box;
    float width = 1.0f;
    float depth = 1.0f;
    Color color{};
    int layer = 0;
    std::string label;
    Sprite sprite;
};

}  // namespace sr
