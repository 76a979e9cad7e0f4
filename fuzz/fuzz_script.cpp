// libFuzzer target: the scenario-script reader. Any text is either read into commands or
// refused with a ScriptError naming the line; nothing else may come out of it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        sr::Script script = sr::parse_script(text, "fuzz.script");
        for (const sr::Command& command : script.commands)
            if (command.line < 1) __builtin_trap();  // every command knows its line
    } catch (const sr::ScriptError& e) {
        // A refusal must say where: "fuzz.script:<line>: ...".
        if (std::string(e.what()).rfind("fuzz.script:", 0) != 0 || e.line() < 1) __builtin_trap();
    }
    return 0;
}
