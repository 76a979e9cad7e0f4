#pragma once
// The advert bridge: the one door between the game and the host application's adverts.
//
// The game asks for a rewarded video of a reward kind (with a callback to run once the host
// reports it watched to the end) or for an interstitial. The bridge lives on its own object,
// "AndroidObj", created on first use and kept across scene loads, so its registrations
// outlive the screens that made them; the host addresses its "AdSuccessCallBack" messages to
// that object by name.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/android.h"
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

// Reward kinds; the value travels to the host and back as decimal text.
enum class AndroidToolEnum : std::int32_t { None = 0, Car = 1, Level = 2, Sky = 3, Weather = 4 };

// "None", "Car", "Level", "Sky", "Weather"; "" for a value that is no kind.
std::string_view android_tool_enum_name(AndroidToolEnum kind);

// A callback registered with the bridge: an identity (the registering component and the name
// of its operation) and the function to run. Two values are equal when their identities are,
// which is what RemoveEvent compares; the default value is empty.
//
// The bridge outlives the screen that registered the callback, and a success message may
// arrive after that screen's objects are gone. So the function must not touch the registering
// behaviour: bind only what stays valid (the progress store, a scene load by name).
class AdCallBack {
public:
    AdCallBack() = default;
    AdCallBack(const Component& owner, std::string operation, std::function<void()> run);

    bool empty() const { return !run_; }
    explicit operator bool() const { return !empty(); }
    void operator()() const { run_(); }

    ObjectId owner() const { return owner_; }
    std::uint32_t owner_component() const { return component_; }
    const std::string& operation() const { return operation_; }

    friend bool operator==(const AdCallBack& a, const AdCallBack& b);

private:
    ObjectId owner_{};
    std::uint32_t component_ = 0;
    std::string operation_;
    std::function<void()> run_;
};

class AndroidTool : public Behaviour {
public:
    // The bridge; on first use (or once its object is gone) it creates "AndroidObj" with a
    // new bridge on it, kept across scene loads.
    static AndroidTool& single();

    static Ref<AndroidTool> _single;
    static const std::string objName;       // "AndroidObj"
    static const std::string gameVideo1;    // "GameVideo1": the host's rewarded video
    static const std::string InsertScreen;  // "InsertScreen": the host's interstitial

    // Sets up an empty registration for every kind and opens the host activity.
    void on_create() override;

    // Registers callBack for the kind (replacing the one before) and asks for a rewarded video.
    void CallAdEvent(AndroidToolEnum type, AdCallBack callBack);
    // Asks the host for a rewarded video of kind i.
    void Ad1Func(AndroidToolEnum i);
    // Asks the host for an interstitial.
    void InsertFunc();
    void KeFu();
    void MoreGame();
    void Quit();
    // From the host: the rewarded video of the kind in iStr (decimal) was watched. Runs that
    // kind's callback, which stays registered. Text that is no decimal 32-bit integer, a
    // number that is no kind and a kind with nothing registered are errors (raise_error);
    // the bridge is left as it was.
    void AdSuccessCallBack(std::string iStr);
    // Withdraws the kind's registration when it equals callBack; otherwise changes nothing.
    void RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack);

    static void describe(Describe<AndroidTool>& d);

private:
    std::optional<HostClass> jc;  // the player class of our application layer
    HostObject jo;                // the host activity
    std::map<std::int32_t, AdCallBack> actions;
};

}  // namespace sr
