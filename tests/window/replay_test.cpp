// A played session, recorded, replays headless to the very same trace.
// Built only with the window (SCHOOLRUN_WINDOW).
#if SCHOOLRUN_HAS_WINDOW
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "engine/host/desktop_host.h"
#include "engine/trace.h"
#include "fixture_scene.h"
#include "frontend/advert_overlay.h"
#include "frontend/player_session.h"
#include "frontend/replay_recorder.h"
#include "game_rig.h"
#include "sdl_events.h"

namespace sr::window_test {
namespace {

TEST(Replay, RecordedSessionReplaysToAByteIdenticalTrace) {
    auto file =
        std::filesystem::temp_directory_path() / ("schoolrun_window_replay_" + std::to_string(::getpid()) + ".txt");
    std::string played;
    {
        // The store in key order, as the recording writes it back.
        GameRig game({{"CarNo", 7}, {"LevelNo", 1}, {"SkyNo", 1}, {"UnlockLevels", 1}, {"WeatherNo", 1}});
        ReplayRecorder recorder(file);
        PlayerSession session(*game.engine, &recorder);
        Letterbox box = Letterbox::fit(1280, 720);
        auto send = [&](const SDL_Event& e) { session.handle(e, box, 1280, 720); };
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) session.step(frame_ns);
        };
        auto tap_window = [&](float x, float y) {
            send(mouse_event(SDL_MOUSEBUTTONDOWN, x, y));
            send(mouse_event(SDL_MOUSEBUTTONUP, x, y));
        };
        auto tap = [&](const std::string& path) {
            SDL_FRect r = box.to_window(game.rect(path));
            tap_window(r.x + r.w / 2, r.y + r.h / 2);
        };
        recorder.start(*game.engine, "Zorv City");
        game.engine->open_scene("Zorv City");
        frames(400);
        tap("Canvas/BusMessage/Back/Ok");
        frames(30);
        send(key_event(SDLK_UP, true));
        frames(100);
        send(key_event(SDLK_a, true));
        frames(25);
        send(key_event(SDLK_a, false));
        send(key_event(SDLK_h, true));
        send(key_event(SDLK_h, false));
        frames(40);
        send(key_event(SDLK_UP, false));
        send(key_event(SDLK_p, true));
        send(key_event(SDLK_p, false));
        frames(90);
        // The interstitial the pause asked for; closing it is the host's business, not the game's.
        ASSERT_EQ(game.engine->host().overlay(), DesktopHost::Overlay::Interstitial);
        SDL_FRect close = box.to_window(AdvertOverlay::close_button);
        tap_window(close.x + close.w / 2, close.y + close.h / 2);
        send(key_event(SDLK_p, true));
        frames(60);
        recorder.finish();
        played = game.trace.str();
        ASSERT_NE(played.find("\"one_shot\",\"path\":\"BigBus/Sound\""), std::string::npos) << "the horn sounded";
        ASSERT_NE(played.find("\"timescale\",\"value\":0"), std::string::npos) << "the game paused";
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string replayed;
    {
        GameRig game;
        std::ostringstream out, err;
        ScriptRunner runner(*game.engine, out, err, game.library.get());
        ASSERT_EQ(runner.run(parse_script(text.str(), file.string())), 0) << err.str() << "\n" << text.str();
        replayed = game.trace.str();
    }
    std::filesystem::remove(file);
    EXPECT_EQ(replayed, played) << text.str();
    EXPECT_GT(played.size(), 10000u);
}

TEST(Replay, AnswersToRewardedVideosGoBeforeTheTapsThatAskedForThem) {
    auto file =
        std::filesystem::temp_directory_path() / ("schoolrun_window_ads_" + std::to_string(::getpid()) + ".txt");
    {
        Fixture fixture;
        ReplayRecorder recorder(file);
        PlayerSession session(*fixture.engine, &recorder);
        Letterbox box = Letterbox::fit(1280, 720);
        auto tap = [&](Spot at) {
            session.handle(mouse_event(SDL_MOUSEBUTTONDOWN, static_cast<float>(at.x), static_cast<float>(at.y)), box,
                           1280, 720);
            session.handle(mouse_event(SDL_MOUSEBUTTONUP, static_cast<float>(at.x), static_cast<float>(at.y)), box,
                           1280, 720);
        };
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) session.step(frame_ns);
        };
        recorder.start(*fixture.engine, "Fixture");
        frames(10);
        tap(spot_of(fixture.object("Canvas/VideoButton")));  // watched to the end
        frames(5 * 60 + 2);
        tap(spot_of(fixture.object("Canvas/VideoButton")));  // skipped after a second
        frames(60);
        SDL_FRect skip = box.to_window(AdvertOverlay::skip_button);
        tap(Spot{static_cast<int>(skip.x + skip.w / 2), static_cast<int>(skip.y + skip.h / 2)});
        frames(10);
        recorder.finish();
        EXPECT_EQ(fixture.engine->trace().count("host_message"), 1);
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("#", 0) != 0) lines.push_back(line);
    std::filesystem::remove(file);
    EXPECT_EQ(lines, (std::vector<std::string>{"open Fixture", "frames 10", "ads watch", "click Canvas/VideoButton",
                                               "frames 302", "ads skip", "click Canvas/VideoButton", "frames 70"}));
}

}  // namespace
}  // namespace sr::window_test
#endif
