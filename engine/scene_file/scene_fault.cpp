/*
 * Renders faults as text, one line each with the empty parts left out.
 */
#include "engine/scene_file/scene_fault.h"

namespace sr {

std::string SceneFault::to_string() const {
    std::string out = file;
    for (const std::string* part : {&object_path, &item}) {
        if (part->empty()) continue;
        if (!out.empty()) out += ": ";
        out += *part;
    }
    if (!out.empty()) out += ": ";
    out += message;
    return out;
}

std::string describe_faults(const std::vector<SceneFault>& faults) {
    std::string out;
    for (const auto& f : faults) {
        if (!out.empty()) out += '\n';
        out += f.to_string();
    }
    return out;
}

// The base is initialised before faults_, so the text is made while the parameter still holds the
// list, which is moved out only afterwards.
SceneError::SceneError(std::vector<SceneFault> faults)
    : EngineError(describe_faults(faults)), faults_(std::move(faults)) {}

}  // namespace sr
