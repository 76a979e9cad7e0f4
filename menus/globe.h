#pragma once
// The name of the scene the loading screen opens next.
#include <string>

namespace sr {

// A holder, not a behaviour: the name outlives every scene, so it lives in the process.
struct Globe {
    // Set just before "Loading" is loaded; never cleared, so it keeps the last name given.
    static inline std::string nextSceneName;
};

}  // namespace sr
