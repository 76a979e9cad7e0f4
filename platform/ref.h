#pragma once
// Weak handles to engine-owned objects and components.
//
// The game logic never keeps a raw pointer to anything the engine may destroy. A Ref names a
// slot and the generation of the object that lived in it; once that object is destroyed the
// Ref compares equal to null, and reading through it is a clear engine error (an EngineError
// naming the object and the type), never undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace sr {

class GameObject;
class Component;

struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 is never used by a live object: the null id
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

namespace detail {
// Implemented by the engine. Both return nullptr for a dead or null id.
GameObject* resolve_object(ObjectId id) noexcept;
Component* resolve_component(ObjectId id, std::uint32_t index) noexcept;
// Throws EngineError: "null handle: <type> of '<last known path>' used after it was destroyed".
// `handle` is the Ref read through, so an error can name the field that holds it.
[[noreturn]] void null_handle(ObjectId id, std::string_view type_name, const void* handle = nullptr);

template <class T>
constexpr std::string_view type_name_of() {
    std::string_view p = __PRETTY_FUNCTION__;
    auto start = p.find("T = ") + 4;
    auto end = p.find_first_of(";]", start);
    return p.substr(start, end - start);
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(ObjectId id, std::uint32_t component_index) : id_(id), index_(component_index) {}
    // A Ref of a derived component converts to a Ref of its base (Ref<LevelManage> to Ref<Behaviour>).
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : id_(other.id()), index_(other.component_index()) {}

    // The referenced object, or nullptr when the handle is null or the object was destroyed.
    T* get() const noexcept {
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::resolve_object(id_);
        } else {
            return static_cast<T*>(detail::resolve_component(id_, index_));
        }
    }
    T* operator->() const {
        T* p = get();
        if (!p) detail::null_handle(id_, detail::type_name_of<T>(), this);
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return get() != nullptr; }

    ObjectId id() const { return id_; }
    std::uint32_t component_index() const { return index_; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    // Two handles are equal when they name the same live thing; every dead handle equals null.
    friend bool operator==(const Ref& a, const Ref& b) {
        bool a_live = static_cast<bool>(a), b_live = static_cast<bool>(b);
        if (!a_live || !b_live) return a_live == b_live;
        return a.id_ == b.id_ && a.index_ == b.index_;
    }

private:
    ObjectId id_{};
    std::uint32_t index_ = 0;
};

}  // namespace sr
