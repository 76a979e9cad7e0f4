#pragma once
// Reflection: each behaviour class lists, once and next to its definition, its editor fields,
// its callable methods and what it needs of its scene.
//
//   void LevelManage::describe(Describe<LevelManage>& d) {
//       d.field("Levels", &LevelManage::Levels).min_length("Levels", 8)
//        .field("messageText", &LevelManage::messageText)
//        .method("Message_ok", &LevelManage::Message_ok)
//        .need(self().component<AudioSource>());
//   }
//   registrar.add<LevelManage>("LevelManage");
//
// The same table serves the scene loader (fields filled from scene files), the scene check
// (every field set unless optional, lists long enough, the needs below), delayed calls by
// method name, UI button bindings and messages from the host. Only listed methods are
// callable from outside.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/animation.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

enum class FieldType {
    Bool,
    Int,
    Float,
    String,
    Object,
    ObjectList,  // Ref<GameObject>, std::vector<Ref<GameObject>>
    Image,
    Text,
    Camera,  // Ref<Image>, Ref<Text>, Ref<Camera>
    AudioClip,
    Material,
    MaterialList,
    Mesh,
    Sprite
};

// The kind of an editor field of member type M; a type no scene file can fill does not compile.
template <class M>
constexpr FieldType field_type_of() {
    if constexpr (std::is_same_v<M, bool>)
        return FieldType::Bool;
    else if constexpr (std::is_same_v<M, std::int32_t>)
        return FieldType::Int;
    else if constexpr (std::is_same_v<M, float>)
        return FieldType::Float;
    else if constexpr (std::is_same_v<M, std::string>)
        return FieldType::String;
    else if constexpr (std::is_same_v<M, Ref<GameObject>>)
        return FieldType::Object;
    else if constexpr (std::is_same_v<M, std::vector<Ref<GameObject>>>)
        return FieldType::ObjectList;
    else if constexpr (std::is_same_v<M, Ref<Image>>)
        return FieldType::Image;
    else if constexpr (std::is_same_v<M, Ref<Text>>)
        return FieldType::Text;
    else if constexpr (std::is_same_v<M, Ref<Camera>>)
        return FieldType::Camera;
    else if constexpr (std::is_same_v<M, AudioClip>)
        return FieldType::AudioClip;
    else if constexpr (std::is_same_v<M, Material>)
        return FieldType::Material;
    else if constexpr (std::is_same_v<M, std::vector<Material>>)
        return FieldType::MaterialList;
    else if constexpr (std::is_same_v<M, Mesh>)
        return FieldType::Mesh;
    else if constexpr (std::is_same_v<M, Sprite>)
        return FieldType::Sprite;
    else
        static_assert(sizeof(M) == 0, "no scene field has this type");
}

// The integer an int-taking method receives from a button, a script or the host; nullopt
// when the text is not a whole decimal 32-bit number.
std::optional<std::int32_t> parse_int_argument(std::string_view text);

// Something a behaviour needs of its scene, checked before a scene opens. It starts at the
// behaviour's own object or at the object(s) a field names, walks down child indices, and
// asks for a component kind, an animation clip or an animator parameter there.
class Need {
public:
    enum class Base { Self, Field };
    enum class What { Exists, Component, Clip, Parameter };
    struct Step {
        int first;
        int count;  // children first..first+count-1
    };

    // Entries first..first+count-1 of a list field (default: every entry).
    Need& entries(int first, int count) {
        entry_first_ = first;
        entry_count_ = count;
        return *this;
    }
    Need& child(int index) {
        steps_.push_back({index, 1});
        return *this;
    }
    Need& children(int first, int count) {
        steps_.push_back({first, count});
        return *this;
    }
    template <class T>
    Need& component() {
        what_ = What::Component;
        name_ = std::string(detail::type_name_of<T>());
        is_kind_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return *this;
    }
    Need& clip(std::string name) {
        what_ = What::Clip;
        name_ = std::move(name);
        return *this;
    }
    Need& parameter(std::string name) {
        what_ = What::Parameter;
        name_ = std::move(name);
        return *this;
    }

    Base base() const { return base_; }
    const std::string& field() const { return field_; }
    int entry_first() const { return entry_first_; }
    int entry_count() const { return entry_count_; }  // -1: every entry
    const std::vector<Step>& steps() const { return steps_; }
    What what() const { return what_; }
    const std::string& name() const { return name_; }  // component type, clip or parameter
    bool is_kind(const Component& c) const { return is_kind_ && is_kind_(c); }

private:
    friend Need self();
    friend Need field(std::string name);
    Base base_ = Base::Self;
    std::string field_;
    int entry_first_ = 0;
    int entry_count_ = -1;
    std::vector<Step> steps_;
    What what_ = What::Exists;
    std::string name_;
    std::function<bool(const Component&)> is_kind_;
};

inline Need self() { return Need{}; }
inline Need field(std::string name) {
    Need n;
    n.base_ = Need::Base::Field;
    n.field_ = std::move(name);
    return n;
}

// What a class's describe() fills in; the engine keeps the table it makes.
class ClassDescription {
public:
    enum class Argument { None, Text, Int };  // Int: a decimal 32-bit integer, given as text

    virtual const std::string& class_name() const = 0;
    virtual void add_field(const char* name, FieldType type, std::function<void*(Behaviour&)> address) = 0;
    virtual void set_optional(std::string_view field_name) = 0;  // may be left unset in a scene
    // Lists: the entries the logic indexes, asked when a scene is checked (so a count read from
    // the game tables is the count of the tables in use then, not at registration).
    virtual void set_min_length(std::string_view field_name, std::function<int()> length) = 0;
    // The argument is ignored when the method takes none.
    virtual void add_method(const char* name, Argument argument,
                            std::function<void(Behaviour&, const std::string&)> call) = 0;
    virtual void add_need(Need need) = 0;

protected:
    ~ClassDescription() = default;
};

template <class T>
class Describe {
public:
    explicit Describe(ClassDescription& description) : description_(description) {}

    // The member may be declared in a base of T: both mission controllers keep theirs in the
    // route template they derive from.
    template <class M, class Owner>
    Describe& field(const char* name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "a field of the class described or of one of its bases");
        description_.add_field(name, field_type_of<M>(),
                               [member](Behaviour& b) -> void* { return &(static_cast<T&>(b).*member); });
        return *this;
    }
    Describe& optional(std::string_view name) {
        description_.set_optional(name);
        return *this;
    }
    Describe& min_length(std::string_view name, int length) {
        description_.set_min_length(name, [length] { return length; });
        return *this;
    }
    // A length that depends on the content, such as one entry per level of the game tables.
    Describe& min_length(std::string_view name, int (*length)()) {
        description_.set_min_length(name, length);
        return *this;
    }

    Describe& method(const char* name, void (T::*fn)()) {
        description_.add_method(name, ClassDescription::Argument::None,
                                [fn](Behaviour& b, const std::string&) { (static_cast<T&>(b).*fn)(); });
        return *this;
    }
    Describe& method(const char* name, void (T::*fn)(std::string)) {
        description_.add_method(name, ClassDescription::Argument::Text,
                                [fn](Behaviour& b, const std::string& s) { (static_cast<T&>(b).*fn)(s); });
        return *this;
    }
    // An item button passes its number as its handler's argument: the text is read as a
    // decimal integer, and anything else is a clear error naming the class and the method.
    Describe& method(const char* name, void (T::*fn)(std::int32_t)) {
        std::string where = description_.class_name() + "." + name;
        description_.add_method(name, ClassDescription::Argument::Int, [fn, where](Behaviour& b, const std::string& s) {
            auto value = parse_int_argument(s);
            if (!value) raise_error(where + ": the argument \"" + s + "\" is not a whole number");
            (static_cast<T&>(b).*fn)(*value);
        });
        return *this;
    }
    Describe& need(Need n) {
        description_.add_need(std::move(n));
        return *this;
    }

private:
    ClassDescription& description_;
};

// Where each logic folder's register function adds its behaviour classes by name.
// Registration is explicit, so nothing depends on static initialisation order. Adding the
// same class under the same name again does nothing; a name already taken by another class,
// or a second name for a class, is an engine error naming the class name.
class BehaviourRegistrar {
public:
    template <class T>
    void add(const char* class_name) {
        add_class(
            class_name, typeid(T), [] { return std::unique_ptr<Behaviour>(std::make_unique<T>()); },
            detail::own_hooks<T>(),
            [](ClassDescription& description) {
                Describe<T> d(description);
                T::describe(d);
            });
    }

protected:
    ~BehaviourRegistrar() = default;

private:
    virtual void add_class(const char* class_name, std::type_index type,
                           std::function<std::unique_ptr<Behaviour>()> create, std::uint8_t hooks,
                           void (*describe)(ClassDescription&)) = 0;
};

}  // namespace sr
