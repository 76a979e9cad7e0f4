#pragma once
// A fault found in a content file, and the error that stops a scene with faults from opening.
#include <string>
#include <vector>

#include "engine/errors.h"

namespace sr {

// A fault names only the parts it has; the others stay empty.
struct SceneFault {
    std::string file{};         // as given to the loader ("content/scenes/Zorv City.json")
    std::string object_path{};  // "Canvas/FuelBar"; "" when the fault is not about one object
    std::string item{};         // the component, field or key: "Behaviour LevelManage, field \"Levels\""
    std::string message{};

    // "<file>: <object path>: <item>: <message>", leaving out the empty parts.
    std::string to_string() const;
};

// Every fault, one per line, in the order found.
std::string describe_faults(const std::vector<SceneFault>& faults);

// Thrown when a scene with faults is opened: nothing of it has been built.
class SceneError : public EngineError {
public:
    explicit SceneError(std::vector<SceneFault> faults);
    const std::vector<SceneFault>& faults() const { return faults_; }

private:
    std::vector<SceneFault> faults_;
};

}  // namespace sr
