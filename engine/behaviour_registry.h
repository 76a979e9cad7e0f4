#pragma once
// The engine's side of reflection: the table every behaviour class's describe() fills in,
// by name and by C++ type. The scene loader fills fields from it, the scene check checks
// them, and delayed calls, buttons, scripts and host messages call the listed methods.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/reflection.h"

namespace sr {

struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<void*(Behaviour&)> address;  // points at the member, typed as `type` says
    bool optional = false;                     // may be left unset in a scene
    std::function<int()> min_length = {};      // lists: entries the logic indexes (none when empty)
};

struct MethodInfo {
    std::string name;
    bool takes_string = false;                                 // takes one argument, given as text
    bool takes_int = false;                                    // ... which must be a decimal 32-bit integer
    std::function<void(Behaviour&, const std::string&)> call;  // the argument is ignored when !takes_string
};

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
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MethodInfo* find_method(std::string_view n) const {
        for (const auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
};

// Every behaviour class by name.
class BehaviourRegistry final : public BehaviourRegistrar {
public:
    static BehaviourRegistry& instance();

    const ClassInfo* find(std::string_view class_name) const;
    const ClassInfo* find(std::type_index type) const;
    std::vector<const ClassInfo*> all() const;

private:
    void add_class(const char* class_name, std::type_index type, std::function<std::unique_ptr<Behaviour>()> create,
                   std::uint8_t hooks, void (*describe)(ClassDescription&)) override;
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string, const ClassInfo*> by_name_;
    std::unordered_map<std::type_index, const ClassInfo*> by_type_;
};

// The registered class name ("LevelManage") and reflection entry of a behaviour; set when
// it is attached.
const ClassInfo& class_info_of(const Behaviour& behaviour);

}  // namespace sr
