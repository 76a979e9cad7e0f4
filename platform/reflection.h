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
//   registry.add<LevelManage>("LevelManage");
//
// The same table serves the scene loader (fields filled from scene files), the scene check
// (every field set unless optional, lists long enough, the needs below), delayed calls by
// method name, UI button bindings and messages from the host. Only listed methods are
// callable from outside.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/animation.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sr {

enum class FieldType {
    Bool, Int, Float, String,
    Object, ObjectList,         // Ref<GameObject>, std::vector<Ref<GameObject>>
    Image, Text, Camera,        // Ref<Image>, Ref<Text>, Ref<Camera>
    AudioClip, Material, MaterialList, Mesh, Sprite
};

template <class M> struct field_type_of;
template <> struct field_type_of<bool> { static constexpr FieldType value = FieldType::Bool; };
template <> struct field_type_of<std::int32_t> { static constexpr FieldType value = FieldType::Int; };
template <> struct field_type_of<float> { static constexpr FieldType value = FieldType::Float; };
template <> struct field_type_of<std::string> { static constexpr FieldType value = FieldType::String; };
template <> struct field_type_of<Ref<GameObject>> { static constexpr FieldType value = FieldType::Object; };
template <> struct field_type_of<std::vector<Ref<GameObject>>> { static constexpr FieldType value = FieldType::ObjectList; };
template <> struct field_type_of<Ref<Image>> { static constexpr FieldType value = FieldType::Image; };
template <> struct field_type_of<Ref<Text>> { static constexpr FieldType value = FieldType::Text; };
template <> struct field_type_of<Ref<Camera>> { static constexpr FieldType value = FieldType::Camera; };
template <> struct field_type_of<AudioClip> { static constexpr FieldType value = FieldType::AudioClip; };
template <> struct field_type_of<Material> { static constexpr FieldType value = FieldType::Material; };
template <> struct field_type_of<std::vector<Material>> { static constexpr FieldType value = FieldType::MaterialList; };
template <> struct field_type_of<Mesh> { static constexpr FieldType value = FieldType::Mesh; };
template <> struct field_type_of<Sprite> { static constexpr FieldType value = FieldType::Sprite; };

struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<void*(Behaviour&)> address;  // points at the member, typed as `type` says
    bool optional = false;                      // may be left unset in a scene
    int min_length = 0;                         // lists: entries the logic indexes
};

struct MethodInfo {
    std::string name;
    bool takes_string = false;  // takes one argument, given as text
    bool takes_int = false;     // ... which must be a decimal 32-bit integer
    std::function<void(Behaviour&, const std::string&)> call;  // the argument is ignored when !takes_string
};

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
    Need& entries(int first, int count) { entry_first_ = first; entry_count_ = count; return *this; }
    Need& child(int index) { steps_.push_back({index, 1}); return *this; }
    Need& children(int first, int count) { steps_.push_back({first, count}); return *this; }
    template <class T>
    Need& component() {
        what_ = What::Component;
        name_ = std::string(detail::type_name_of<T>());
        is_kind_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return *this;
    }
    Need& clip(std::string name) { what_ = What::Clip; name_ = std::move(name); return *this; }
    Need& parameter(std::string name) { what_ = What::Parameter; name_ = std::move(name); return *this; }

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

class ClassInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Behaviour>()> create;
    std::uint8_t hooks = detail::every_hook;  // which hooks the class overrides (detail::own_hooks)
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<Need> needs;

    const FieldInfo* find_field(std::string_view n) const {
        for (const auto& f : fields) if (f.name == n) return &f;
        return nullptr;
    }
    const MethodInfo* find_method(std::string_view n) const {
        for (const auto& m : methods) if (m.name == n) return &m;
        return nullptr;
    }
};

template <class T>
class Describe {
public:
    explicit Describe(ClassInfo& info) : info_(info) {}

    template <class M>
    Describe& field(const char* name, M T::*member) {
        info_.fields.push_back(FieldInfo{name, field_type_of<M>::value,
                                         [member](Behaviour& b) -> void* { return &(static_cast<T&>(b).*member); }});
        return *this;
    }
    Describe& optional(std::string_view name) { find(name).optional = true; return *this; }
    Describe& min_length(std::string_view name, int length) { find(name).min_length = length; return *this; }

    Describe& method(const char* name, void (T::*fn)()) {
        info_.methods.push_back(MethodInfo{name, false, false, [fn](Behaviour& b, const std::string&) { (static_cast<T&>(b).*fn)(); }});
        return *this;
    }
    Describe& method(const char* name, void (T::*fn)(std::string)) {
        info_.methods.push_back(MethodInfo{name, true, false, [fn](Behaviour& b, const std::string& s) { (static_cast<T&>(b).*fn)(s); }});
        return *this;
    }
    // An item button passes its number as its handler's argument: the text is read as a
    // decimal integer, and anything else is a clear error naming the class and the method.
    Describe& method(const char* name, void (T::*fn)(std::int32_t)) {
        std::string where = info_.name + "." + name;
        info_.methods.push_back(MethodInfo{name, true, true, [fn, where](Behaviour& b, const std::string& s) {
                                               auto value = parse_int_argument(s);
                                               if (!value)
                                                   raise_error(where + ": the argument \"" + s +
                                                               "\" is not a whole number");
                                               (static_cast<T&>(b).*fn)(*value);
                                           }});
        return *this;
    }
    Describe& need(Need n) { info_.needs.push_back(std::move(n)); return *this; }

private:
    FieldInfo& find(std::string_view name) {
        for (auto& f : info_.fields) if (f.name == name) return f;
        throw std::logic_error("describe: no field named " + std::string(name) + " in " + info_.name);
    }
    ClassInfo& info_;
};

// Every behaviour class by name. Registration is explicit (each logic folder has one
// register function), so nothing depends on static initialisation order.
class BehaviourRegistry {
public:
    static BehaviourRegistry& instance();

    template <class T>
    void add(const char* class_name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = class_name;
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Behaviour>(std::make_unique<T>()); };
        info->hooks = detail::own_hooks<T>();
        Describe<T> d(*info);
        T::describe(d);
        insert(std::move(info));
    }
    const ClassInfo* find(std::string_view class_name) const;
    const ClassInfo* find(std::type_index type) const;
    std::vector<const ClassInfo*> all() const;

private:
    void insert(std::unique_ptr<ClassInfo> info);  // adding a name twice keeps the first
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string, const ClassInfo*> by_name_;
    std::unordered_map<std::type_index, const ClassInfo*> by_type_;
};

}  // namespace sr
