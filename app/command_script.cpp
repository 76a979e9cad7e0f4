// schoolrun script FILE|-: a scenario run headless; the trace on standard output (or --trace
// FILE), exit 0 when every expectation held, 1 when one did not, 2 for an unreadable script.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/commands.h"
#include "app/content_dir.h"
#include "app/register_game.h"
#include "app/run_files.h"
#include "app/script/script.h"
#include "app/script/script_commands.h"
#include "app/script/script_runner.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/scene_file/content_library.h"
#include "engine/trace.h"

namespace sr {

// The callback goes from cheap checks to costly ones: script text, event names, folders and output
// files are settled first, each failing with exit code 2, and only then is an engine built.
void add_script_command(CLI::App& app) {
    struct Options {
        std::string file;
        std::string trace;
        std::vector<std::string> events;
        std::string store = ":memory:";
        std::string content;
        std::string output_dir = ".";
    };
    auto options = std::make_shared<Options>();
    CLI::App* script = app.add_subcommand("script", "run a scenario: commands in, trace out, expectations checked");
    script->add_option("file", options->file, "the script file, or - for standard input")->required();
    script->add_option("--trace", options->trace, "write the trace to this file instead of standard output");
    // The delimiter splits one argument into several names: "a,b" gives two entries.
    script->add_option("--events", options->events, "keep only these trace events (a,b,...)")->delimiter(',');
    script->add_option("--store", options->store, "the progress store file (default: a fresh one in memory)");
    script->add_option("--content", options->content, "the content folder (default: the game's)");
    script->add_option("--output-dir", options->output_dir,
                       "the folder the script's screenshot files go in (default: the current folder)");
    script->footer(
        "A script has one command a line; # starts a comment, names with spaces go in double quotes.\n"
        "Commands:\n" +
        script_commands_help());
    script->callback([options] {
        std::string text;
        // The name used in messages, so that errors from piped input do not speak of a file called
        // "-".
        std::string shown = options->file == "-" ? "<stdin>" : options->file;
        if (options->file == "-") {
            std::ostringstream in;
            in << std::cin.rdbuf();
            text = in.str();
        } else {
            // Binary mode hands the parser the bytes as they are, with no line-end translation on
            // Windows.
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

        // Prints its own message on standard error for a name it does not know, so only the exit
        // code is left to set here.
        if (!known_trace_events(options->events, std::cerr, "script")) throw CLI::RuntimeError(2);
        std::filesystem::path content =
            options->content.empty() ? default_content_dir() : std::filesystem::path(options->content);
        // A trace or a picture must never land on the progress, the script or the content.
        GuardedFiles guarded = files_read_by_run(options->store, content, options->file);
        std::error_code ec;
        // With the error code passed in, a path that cannot be examined counts as no folder
        // instead of throwing.
        if (!std::filesystem::is_directory(options->output_dir, ec)) {
            std::cerr << "script: --output-dir " << options->output_dir << ": no such folder\n";
            throw CLI::RuntimeError(2);
        }
        // Lives outside the try block below because the engine writes to its stream: the file must
        // outlast the engine, and is committed only after the engine is gone.
        std::unique_ptr<OutputFile> trace_file;
        EngineOptions engine_options;
        engine_options.trace = &std::cout;
        if (!options->trace.empty()) {
            try {
                // Checked before the OutputFile is made, so a refused path is never opened for
                // writing.
                guarded.check(options->trace);
                trace_file = std::make_unique<OutputFile>(options->trace);
            } catch (const OutputError& e) {
                std::cerr << "script: --trace " << e.what() << "\n";
                throw CLI::RuntimeError(2);
            }
            engine_options.trace = &trace_file->stream();
        }
        engine_options.trace_events = options->events;
        engine_options.store_path = options->store;

        int code = 0;
        bool trace_failed = false;
        try {
            Engine engine(engine_options);
            std::vector<SceneFault> faults;
            auto library = load_content(engine, content, faults);
            register_game_behaviours(BehaviourRegistry::instance());
            if (!faults.empty()) {
                std::cerr << describe_faults(faults) << "\n";
                // Leaves through the first catch below, so the trace file is not committed when
                // the content has faults.
                throw CLI::RuntimeError(1);
            }
            ScriptRunner runner(engine, std::cout, std::cerr, library.get());
            // The script's own screenshots are held to the same guarded files as the trace.
            runner.set_outputs(options->output_dir, guarded);
            code = runner.run(parsed);
            // Has to be read here, while the engine still exists. If run() throws, this line is
            // skipped and the flag stays false, so the trace up to the failure is still committed.
            trace_failed = engine.trace().write_failed();
        } catch (const CLI::RuntimeError&) {
            // CLI::RuntimeError is itself a std::exception, so this catch must come first;
            // otherwise the next one would print a second message and replace the exit code with
            // 1.
            throw;
        } catch (const std::exception& e) {
            std::cerr << shown << ": " << e.what() << "\n";
            code = 1;
        }
        // The trace of a failed run is the one worth reading, so it is kept whatever the result.
        if (trace_file && !trace_failed) {
            try {
                trace_file->commit();
            } catch (const OutputError& e) {
                std::cerr << "script: the trace " << e.what() << "\n";
                code = 1;
            }
        }
        // Output may still sit in the buffer; flushing now makes a failed write show in the
        // stream's state, which is tested below.
        std::cout.flush();
        // Concerns a trace file only. A trace sent to standard output that fails is caught by the
        // next test instead.
        if (trace_failed && trace_file) {
            std::cerr << "script: the trace " << trace_file->target().string()
                      << " could not be written in full (a full disk or a closed pipe); the run failed\n";
            code = 1;
        }
        // Also turns a run whose expectations held into a failure, since whoever reads the output
        // would get only part of it.
        if (!std::cout) {
            std::cerr << "script: standard output could not be written in full (a full disk or a closed pipe); the run "
                         "failed\n";
            code = 1;
        }
        if (code != 0) throw CLI::RuntimeError(code);
    });
}

}  // namespace sr
