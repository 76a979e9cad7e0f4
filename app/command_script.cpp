// schoolrun script FILE|-: a scenario run headless; the trace on standard output (or --trace
// FILE), exit 0 when every expectation held, 1 when one did not, 2 for an unreadable script.
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/commands.h"
#include "app/content_dir.h"
#include "app/register_game.h"
#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "platform/reflection.h"

namespace sr {

void add_script_command(CLI::App& app) {
    struct Options {
        std::string file;
        std::string trace;
        std::vector<std::string> events;
        std::string store = ":memory:";
        std::string content;
    };
    auto options = std::make_shared<Options>();
    CLI::App* script = app.add_subcommand("script", "run a scenario: commands in, trace out, expectations checked");
    script->add_option("file", options->file, "the script file, or - for standard input")->required();
    script->add_option("--trace", options->trace, "write the trace to this file instead of standard output");
    script->add_option("--events", options->events, "keep only these trace events (a,b,...)")->delimiter(',');
    script->add_option("--store", options->store, "the progress store file (default: a fresh one in memory)");
    script->add_option("--content", options->content, "the content folder (default: the game's)");
    script->callback([options] {
        std::string text;
        std::string shown = options->file == "-" ? "<stdin>" : options->file;
        if (options->file == "-") {
            std::ostringstream in;
            in << std::cin.rdbuf();
            text = in.str();
        } else {
            std::ifstream in(options->file, std::ios::binary);
            if (!in) {
                std::cerr << shown << ": cannot be read\n";
                throw CLI::RuntimeError(2);
            }
            std::ostringstream buffer;
            buffer << in.rdbuf();
            text = buffer.str();
        }
        Script parsed;
        try {
            parsed = parse_script(text, shown);
        } catch (const ScriptError& e) {
            std::cerr << e.what() << "\n";
            throw CLI::RuntimeError(2);
        }

        std::ofstream trace_file;
        EngineOptions engine_options;
        engine_options.trace = &std::cout;
        if (!options->trace.empty()) {
            trace_file.open(options->trace, std::ios::binary | std::ios::trunc);
            if (!trace_file) {
                std::cerr << options->trace << ": cannot be written\n";
                throw CLI::RuntimeError(2);
            }
            engine_options.trace = &trace_file;
        }
        engine_options.trace_events = options->events;
        engine_options.store_path = options->store;

        int code = 0;
        try {
            register_game_behaviours(BehaviourRegistry::instance());
            Engine engine(engine_options);
            std::vector<SceneFault> faults;
            auto library =
                load_content(engine, options->content.empty() ? default_content_dir() : std::filesystem::path(options->content), faults);
            if (!faults.empty()) {
                std::cerr << describe_faults(faults) << "\n";
                throw CLI::RuntimeError(1);
            }
            ScriptRunner runner(engine, std::cout, std::cerr, library.get());
            code = runner.run(parsed);
        } catch (const CLI::RuntimeError&) {
            throw;
        } catch (const std::exception& e) {
            std::cerr << shown << ": " << e.what() << "\n";
            code = 1;
        }
        std::cout.flush();
        if (code != 0) throw CLI::RuntimeError(code);
    });
}

}  // namespace sr
