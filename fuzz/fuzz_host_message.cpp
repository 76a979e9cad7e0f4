// libFuzzer target: messages from the host application. The game's car selection screen is
// open with a rewarded video asked for (so "AdSuccessCallBack" has a callback to run); the
// input is up to 32 lines of "object<TAB>method<TAB>argument", each delivered at the start
// of a frame. Unknown objects, unlisted methods and bad arguments must come out as "error"
// events with their reason, never as a crash, a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/register_game.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "engine/trace.h"

namespace {

struct Message {
    std::string object, method, argument;
};

std::vector<Message> messages_of(const std::string& text) {
    std::vector<Message> messages;
    std::istringstream lines(text);
    std::string line;
    while (messages.size() < 32 && std::getline(lines, line)) {
        Message m;
        std::size_t first = line.find('\t');
        m.object = line.substr(0, first);
        if (first != std::string::npos) {
            std::size_t second = line.find('\t', first + 1);
            m.method = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
            if (second != std::string::npos) m.argument = line.substr(second + 1);
        }
        messages.push_back(std::move(m));
    }
    return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        sr::register_game_behaviours(sr::BehaviourRegistry::instance());
        return true;
    }();
    (void)registered;
    const std::vector<Message> messages = messages_of(std::string(reinterpret_cast<const char*>(data), size));

    sr::EngineOptions options;
    options.ads = sr::AdPolicy::None;  // only the fuzzer answers
    sr::Engine engine(options);
    std::vector<sr::SceneFault> faults;
    auto library = sr::load_content(engine, std::filesystem::path(SCHOOLRUN_SOURCE_DIR) / "content", faults);
    if (!faults.empty()) __builtin_trap();
    engine.trace().set_recording(true);
    engine.open_scene("CarSelect");
    engine.run_frame();
    engine.click(engine.find("Canvas/UnlockButton"));
    for (const Message& m : messages) {
        engine.post_host_message(m.object, m.method, m.argument);
        engine.run_frame();
    }
    engine.run_frames(2);
    for (const std::string& line : engine.trace().lines("error"))
        if (line.find("\"text\":\"\"") != std::string::npos) __builtin_trap();  // an error without its reason
    return 0;
}
