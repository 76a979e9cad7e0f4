/*
 * Turns what each behaviour class says about itself into a ClassInfo and keeps it for lookup by
 * name or by C++ type. Registration makes an empty entry, lets the class's describe function fill
 * it through a Description, and only then puts it in the two indexes. The registry owns the
 * entries and the indexes just point at them, so pointers given out stay good while more classes
 * are added. A class has to be registered before a lookup can find it.
 */
#include "engine/behaviour_registry.h"

#include <string>
#include <utility>

#include "engine/errors.h"

namespace sr {
namespace {

// Fills one class's entry from its describe().
class Description final : public ClassDescription {
public:
    // Writes straight into the caller's entry, so it must not outlive it; add_class uses it for
    // the one describe call.
    explicit Description(ClassInfo& info) : info_(info) {}

    const std::string& class_name() const override { return info_.name; }
    void add_field(const char* name, FieldType type, std::function<void*(Behaviour&)> address) override {
        info_.fields.push_back(FieldInfo{.name = name, .type = type, .address = std::move(address)});
    }
    void set_optional(std::string_view field_name) override { find(field_name).optional = true; }
    void set_min_length(std::string_view field_name, std::function<int()> length) override {
        find(field_name).min_length = std::move(length);
    }
    // An Int argument sets both flags, because it also arrives as text and is only held to a
    // stricter form. A String-like argument sets takes_string alone, and None sets neither.
    void add_method(const char* name, Argument argument,
                    std::function<void(Behaviour&, const std::string&)> call) override {
        info_.methods.push_back(MethodInfo{.name = name,
                                           .takes_string = argument != Argument::None,
                                           .takes_int = argument == Argument::Int,
                                           .call = std::move(call)});
    }
    void add_need(Need need) override { info_.needs.push_back(std::move(need)); }

private:
    // Sees only fields added so far, and throws on a misspelt name instead of dropping the
    // setting. The reference is for immediate use: the next add_field may move the vector's
    // contents.
    FieldInfo& find(std::string_view name) {
        for (auto& f : info_.fields)
            if (f.name == name) return f;
        throw EngineError("describe: no field named " + std::string(name) + " in " + info_.name);
    }
    ClassInfo& info_;
};

}  // namespace

BehaviourRegistry& BehaviourRegistry::instance() {
    static BehaviourRegistry registry;
    return registry;
}

void BehaviourRegistry::add_class(const char* class_name, std::type_index type,
                                  std::function<std::unique_ptr<Behaviour>()> create, std::uint8_t hooks,
                                  void (*describe)(ClassDescription&)) {
    // Every rig and command registers the whole game again; only a clash is a mistake.
    if (auto it = by_name_.find(class_name); it != by_name_.end()) {
        // The first entry stays and describe is not run again, so pointers held from earlier
        // lookups remain valid.
        if (it->second->type == type) return;
        throw EngineError("behaviour class name \"" + std::string(class_name) +
                          "\" is registered twice, for two different classes");
    }
    // The name is new here, but the type may not be. One type under two names would make the
    // lookup by type ambiguous, so it is refused.
    if (auto it = by_type_.find(type); it != by_type_.end())
        throw EngineError("behaviour class \"" + std::string(class_name) + "\" is already registered as \"" +
                          it->second->name + "\"");
    auto info = std::make_unique<ClassInfo>();
    info->name = class_name;
    info->type = type;
    info->create = std::move(create);
    info->hooks = hooks;
    Description description(*info);
    // Runs before the entry is indexed: if describe throws, the half-filled entry is discarded and
    // the registry is unchanged.
    describe(description);
    by_name_.emplace(info->name, info.get());
    by_type_.emplace(info->type, info.get());
    // Must come last, since the move leaves info null and the two lines above still need its
    // address.
    classes_.push_back(std::move(info));
}

const ClassInfo* BehaviourRegistry::find(std::string_view class_name) const {
    auto it = by_name_.find(std::string(class_name));
    return it == by_name_.end() ? nullptr : it->second;
}

const ClassInfo* BehaviourRegistry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

// Lists the classes in the order they were registered; the registry keeps ownership.
std::vector<const ClassInfo*> BehaviourRegistry::all() const {
    std::vector<const ClassInfo*> out;
    for (const auto& c : classes_) out.push_back(c.get());
    return out;
}

}  // namespace sr
