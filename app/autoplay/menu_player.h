#pragma once
// Plays the menus from the main menu to the gameplay scene: play, the loading screen, then
// the level, vehicle, sky and weather, unlocking each locked choice by watching videos.
#include "app/autoplay/session.h"

namespace sr::autoplay {

struct Choice {
    int level = 1;
    int vehicle = 7;  // 1..6 the cars, 7 the school bus
    int sky = 1;
    int weather = 1;
};

class MenuPlayer {
public:
    explicit MenuPlayer(Session& session) : session_(session) {}

    // From "Main_Menu" (it waits for it) into "Zorv City".
    void play_to_level(const Choice& choice);
    int videos_watched() const { return videos_; }

private:
    // Chooses the item at `item` on the open selection screen, unlocking it first.
    void choose(const std::string& item, const std::string& next_scene);
    void unlock(const std::string& item);

    Session& session_;
    int videos_ = 0;
};

}  // namespace sr::autoplay
