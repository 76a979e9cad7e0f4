// schoolrun play: the game in a window, from the main menu. With --screenshot it runs
// headless instead and writes a picture of its last frame; with --record it writes the
// session's inputs as a scenario script that `schoolrun script` replays.
#include <CLI/CLI.hpp>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/commands.h"
#include "app/content_dir.h"
#include "app/register_game.h"
#include "app/run_files.h"
#include "app/script/script_runner.h"
#include "engine/behaviour_registry.h"
#include "engine/engine.h"
#include "engine/host/desktop_host.h"
#include "engine/scene_file/content_library.h"
#include "engine/scene_file/json_file.h"
#include "engine/store/progress_store.h"
#if SCHOOLRUN_HAS_WINDOW
#include "frontend/game_window.h"
#include "frontend/offscreen_renderer.h"
#include "frontend/replay_recorder.h"
#include "frontend/window_error.h"
#endif

namespace sr {

namespace {

struct PlayOptions {
    std::string store;
    std::string content;
    std::string scene = "Main_Menu";
    std::int64_t frames = -1;
    std::string screenshot;
    std::string record;
    std::string adverts = "capped";
    bool adverts_given = false;  // else the player's stored setting decides
    bool mute = false;
};

#if SCHOOLRUN_HAS_WINDOW
InterstitialMode interstitial_mode(const std::string& name) {
    if (name == "all") return InterstitialMode::All;
    if (name == "none") return InterstitialMode::None;
    return InterstitialMode::Capped;
}

// The settings the window's host takes from the game's: the store page "MoreGame" opens and
// the interstitial cap. A value of the wrong kind stops the game with the file and the field.
void apply_settings(Engine& engine, const std::filesystem::path& content_dir, InterstitialMode mode) {
    const std::filesystem::path file = content_dir / "settings.json";
    InterstitialCap cap;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        // Read as every content file is: nesting and repeated keys are faults with their line.
        std::vector<SceneFault> faults;
        auto read = read_json_file(file, file.string(), faults);
        if (!read) throw std::runtime_error(describe_faults(faults));
        const nlohmann::json& settings = *read;
        if (!settings.is_object()) throw std::runtime_error(file.string() + ": not a JSON object");
        if (settings.contains("more_apps_url") && settings["more_apps_url"].is_string())
            engine.host().set_more_games_url(settings["more_apps_url"].get<std::string>());
        auto seconds = [&](const char* field, std::int64_t& ns) {
            if (!settings.contains(field)) return;
            const auto& value = settings[field];
            constexpr double longest = 86400;
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > longest)
                throw std::runtime_error(file.string() + ": \"" + field +
                                         "\" must be a number of seconds from 0 to 86400");
            ns = static_cast<std::int64_t>(std::llround(value.get<double>() * 1e9));
        };
        seconds("interstitial_gap_s", cap.gap_ns);
        seconds("interstitial_first_after_s", cap.first_after_ns);
    }
    engine.host().set_interstitials(mode, cap);
}

int play(const PlayOptions& o) {
    bool headless = !o.screenshot.empty();
    if (headless && !o.record.empty()) {
        std::cerr << "play: --record needs the window; it cannot go with --screenshot\n";
        return 2;
    }
    EngineOptions engine_options;
    // A headless picture never touches the player's progress unless asked to.
    engine_options.store_path =
        !o.store.empty() ? o.store : (headless ? std::string(":memory:") : ProgressStore::default_path().string());
    std::filesystem::path content_dir = o.content.empty() ? default_content_dir() : std::filesystem::path(o.content);
    // The picture and the recording must never land on the progress or the content.
    GuardedFiles guarded = files_read_by_run(engine_options.store_path, content_dir);
    for (const auto& [option, file] : {std::pair{"--screenshot", o.screenshot}, std::pair{"--record", o.record}}) {
        if (file.empty()) continue;
        try {
            guarded.check(file);
        } catch (const OutputError& e) {
            std::cerr << "play: " << option << " " << e.what() << "\n";
            return 2;
        }
    }
    Engine engine(engine_options);
    std::vector<SceneFault> faults;
    auto library = load_content(engine, content_dir, faults);
    register_game_behaviours(BehaviourRegistry::instance());
    if (!faults.empty()) {
        std::cerr << describe_faults(faults) << "\n";
        return 1;
    }
    apply_settings(engine, content_dir, interstitial_mode(o.adverts));
    if (!engine.has_scene(o.scene)) {
        std::cerr << "play: no scene named \"" << o.scene << "\" (no "
                  << (content_dir / "scenes" / (o.scene + ".json")).string() << " and no alias of that name)\n";
        return 2;
    }

    if (headless) {
        engine.open_scene(o.scene);
        engine.run_frames(o.frames < 0 ? 60 : static_cast<int>(o.frames));
        save_screenshot(engine, o.screenshot);
        return 0;
    }

    std::unique_ptr<ReplayRecorder> recorder;
    if (!o.record.empty()) recorder = std::make_unique<ReplayRecorder>(o.record);
    WindowOptions window_options;
    window_options.frames = o.frames;
    window_options.recorder = recorder.get();
    window_options.sound = !o.mute;
    window_options.overrides.mute = o.mute;
    if (o.adverts_given) window_options.overrides.adverts = interstitial_mode(o.adverts);
    {
        GameWindow window(engine, window_options);
        if (recorder) recorder->start(engine, o.scene);
        try {
            engine.open_scene(o.scene);
            window.run();
        } catch (...) {
            // A session that ends in a failure is the one worth replaying.
            if (recorder) recorder->finish();
            throw;
        }
    }
    // Also lets go of what SDL's helpers (D-Bus, the display's libraries) still hold.
    SDL_Quit();
    if (recorder) {
        recorder->finish();
        std::cerr << "play: the session is in " << o.record << " (replay: schoolrun script " << o.record << ")\n";
    }
    return 0;
}
#endif

}  // namespace

void add_play_command(CLI::App& app) {
    auto options = std::make_shared<PlayOptions>();
    CLI::App* play_command = app.add_subcommand("play", "the game in a window, from the main menu");
    play_command->add_option("--store", options->store,
                             "the progress store file (default: the player's; in memory with --screenshot)");
    play_command->add_option("--content", options->content, "the content folder (default: the game's)");
    play_command->add_option("--scene", options->scene, "the scene to start in (default: Main_Menu)");
    play_command->add_option("--frames", options->frames, "stop after N frames (with --screenshot: default 60)")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{max_frame_count}));
    play_command->add_option("--screenshot", options->screenshot,
                             "run headless and write the last frame to this PNG file (no display needed)");
    play_command->add_option("--record", options->record, "write the session's inputs to this scenario script");
    CLI::Option* adverts =
        play_command->add_option("--adverts", options->adverts,
                                 "which interstitials show: capped (as advert networks cap them, the default), all "
                                 "or none, over the stored setting for this run; rewarded videos always show");
    adverts->check(CLI::IsMember({"capped", "all", "none"}));
    play_command->add_flag("--mute", options->mute, "no sound");
#if SCHOOLRUN_HAS_WINDOW
    // Scripts draw their `screenshot` through the same offscreen renderer.
    set_screenshot_hook([](Engine& engine, const std::string& file) { save_screenshot(engine, file); });
    play_command->callback([options, adverts] {
        options->adverts_given = adverts->count() > 0;
        int code = 1;
        try {
            code = play(*options);
        } catch (const std::exception& e) {
            std::cerr << "play: " << e.what() << "\n";
            code = 1;
        }
        if (code != 0) throw CLI::RuntimeError(code);
    });
#else
    play_command->callback([] {
        std::cerr << "play: this build has no window; configure with -DSCHOOLRUN_WINDOW=ON (needs SDL2, SDL2_ttf and "
                     "SDL2_image)\n";
        throw CLI::RuntimeError(1);
    });
#endif
}

}  // namespace sr
