#pragma once
// The unlock buttons of the four selection screens: a tap asks the advert bridge for a
// rewarded video; once the host reports it watched, the screen's unlock value goes up and the
// screen is loaded anew, whose start then opens the new item.
#include <cstdint>
#include <string_view>

#include "ads/android_tool.h"
#include "platform/reflection.h"
#include "platform/scene.h"

namespace sr {

struct UnlockRules {
    AndroidToolEnum kind;
    std::string_view unlock_key;
    // 0: the stored value plus 1 (a count); otherwise this value (a flag).
    std::int32_t set_to;
    std::string_view screen;
};

class RewardUnlock : public Behaviour {
public:
    // Registers the reward callback with the bridge and asks for a video; the screen stays
    // usable meanwhile.
    void ClickUnlockButton();
    // Raises the unlock value and reloads the screen.
    void Unlock();

protected:
    explicit RewardUnlock(const UnlockRules& rules) : rules_(rules) {}

    template <class T>
    static void describe_unlock(Describe<T>& d) {
        d.method("ClickUnlockButton", &T::ClickUnlockButton).method("Unlock", &T::Unlock);
    }

private:
    const UnlockRules& rules_;
};

class UnlockLevel : public RewardUnlock {
public:
    UnlockLevel();
    static void describe(Describe<UnlockLevel>& d) { describe_unlock(d); }
};

class UnlockCar : public RewardUnlock {
public:
    UnlockCar();
    static void describe(Describe<UnlockCar>& d) { describe_unlock(d); }
};

class UnlockSky : public RewardUnlock {
public:
    UnlockSky();
    static void describe(Describe<UnlockSky>& d) { describe_unlock(d); }
};

class UnlockWeather : public RewardUnlock {
public:
    UnlockWeather();
    static void describe(Describe<UnlockWeather>& d) { describe_unlock(d); }
};

}  // namespace sr
