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
#include "engine/store/progress_store.h"
#include "engine/trace.h"
#include "fixture_scene.h"
#include "frontend/advert_overlay.h"
#include "frontend/player_session.h"
#include "frontend/replay_recorder.h"
#include "game_rig.h"
#include "sdl_events.h"

namespace sr::tests {
namespace {

// Replays a recording headless in a fresh game; its trace, or a failure with the script.
std::string replayed_trace(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    GameRig game;
    std::ostringstream out, err;
    ScriptRunner runner(*game.engine, out, err, game.library.get());
    EXPECT_EQ(runner.run(parse_script(text.str(), file.string())), 0) << err.str() << "\n" << text.str();
    return game.trace.str();
}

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
        game.engine->host().set_interstitials(InterstitialMode::All);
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
        // Paused with the throttle still held: the interstitial the pause asks for lets go of it.
        send(key_event(SDLK_p, true));
        send(key_event(SDLK_p, false));
        frames(90);
        // Closing the advert is the host's business, not the game's.
        ASSERT_EQ(game.engine->host().overlay(), DesktopHost::Overlay::Interstitial);
        SDL_FRect close = box.to_window(AdvertOverlay::close_button);
        tap_window(close.x + close.w / 2, close.y + close.h / 2);
        send(key_event(SDLK_UP, false));
        frames(90);
        send(key_event(SDLK_p, true));
        frames(60);
        recorder.finish();
        played = game.trace.str();
        ASSERT_GT(trace_query::count(trace_query::parse(played), "one_shot", {{"path", "BigBus/Sound"}}), 0)
            << "the horn sounded";
        ASSERT_GT(trace_query::count(trace_query::parse(played), "timescale", {{"value", 0}}), 0) << "the game paused";
    }
    std::string replayed = replayed_trace(file);
    std::filesystem::remove(file);
    EXPECT_EQ(replayed, played);
    EXPECT_GT(played.size(), 10000u);
}

// Through the selection screens with every interstitial shown: a video skipped, one watched
// to unlock a taxi, adverts closed after standing open a while; the game stood still under
// each, and the replay, which shows none, comes to the very same trace.
TEST(Replay, SessionWithAdvertsReplaysToTheSameTrace) {
    auto file =
        std::filesystem::temp_directory_path() / ("schoolrun_window_adverts_" + std::to_string(::getpid()) + ".txt");
    std::string played;
    {
        GameRig game({{"LevelNo", 1}, {"UnlockCars", 1}, {"UnlockLevels", 1}});
        game.engine->host().set_interstitials(InterstitialMode::All);
        ReplayRecorder recorder(file);
        PlayerSession session(*game.engine, &recorder);
        Letterbox box = Letterbox::fit(1280, 720);
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) session.step(frame_ns);
        };
        auto tap_window = [&](float x, float y) {
            session.handle(mouse_event(SDL_MOUSEBUTTONDOWN, x, y), box, 1280, 720);
            session.handle(mouse_event(SDL_MOUSEBUTTONUP, x, y), box, 1280, 720);
        };
        auto tap = [&](const std::string& path) {
            SDL_FRect r = box.to_window(game.rect(path));
            tap_window(r.x + r.w / 2, r.y + r.h / 2);
        };
        auto overlay_button = [&](const UiRect& r) {
            SDL_FRect w = box.to_window(r);
            tap_window(w.x + w.w / 2, w.y + w.h / 2);
        };
        recorder.start(*game.engine, "CarSelect");
        game.engine->open_scene("CarSelect");
        frames(30);
        tap("Canvas/UnlockButton");
        frames(120);
        overlay_button(AdvertOverlay::skip_button);
        frames(30);
        tap("Canvas/UnlockButton");
        frames(5 * 60 + 30);  // watched: the screen reloads with the taxi open
        ASSERT_EQ(game.engine->store().get("UnlockCars"), 2);
        tap("Canvas/Items/Taxi2");
        frames(200);
        ASSERT_EQ(game.engine->host().overlay(), DesktopHost::Overlay::Interstitial);
        overlay_button(AdvertOverlay::close_button);
        frames(6 * 60);  // long enough for any answer the replay's host might give by itself
        ASSERT_EQ(game.engine->active_scene_name(), "SkySelect");
        recorder.finish();
        played = game.trace.str();
    }
    std::string replayed = replayed_trace(file);
    std::filesystem::remove(file);
    EXPECT_EQ(replayed, played);
    EXPECT_GT(trace_query::count(trace_query::parse(played), "host_message"), 0);
}

// The game stands still under an advert: the recording counts no frame there, and a video
// watched to its end is written as the host's answer at the moment it came (the replay's own
// host answers nothing); a skipped one leaves nothing to write.
TEST(Replay, WatchedVideosAreWrittenAsTheHostsAnswerAndFramesUnderAnAdvertAreNotCounted) {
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
        EXPECT_EQ(trace_query::count(fixture.engine->trace(), "host_message"), 1);
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("#", 0) != 0) lines.push_back(line);
    std::filesystem::remove(file);
    EXPECT_EQ(lines, (std::vector<std::string>{"ads none", "open Fixture", "frames 10", "click Canvas/VideoButton",
                                               "message AndroidObj AdSuccessCallBack 2", "frames 2",
                                               "click Canvas/VideoButton", "frames 10"}));
}

}  // namespace
}  // namespace sr::tests
#endif
