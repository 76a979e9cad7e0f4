#pragma once
// The desktop's stand-in for the host application's adverts: a rewarded video as a
// full-screen overlay counting down with a Skip button, an interstitial with a close button.
// While one shows it takes every tap; the game behind stands still (PlayerSession).
#include <SDL.h>

#include "frontend/letterbox.h"

namespace sr {

class DesktopHost;
class Painter;
class TextPainter;

class AdvertOverlay {
public:
    AdvertOverlay(Painter& painter, TextPainter& text);

    void draw(const DesktopHost& host, const Letterbox& box);
    // A tap while an overlay shows: Skip or close when it hits them. True when an overlay
    // took the tap (every tap, while one shows).
    static bool tap(DesktopHost& host, const Letterbox& box, float x, float y);

    // Where the buttons sit, in the reference screen.
    static constexpr UiRect skip_button{1560, 60, 300, 110};
    static constexpr UiRect close_button{1640, 90, 120, 120};

private:
    Painter& painter_;
    TextPainter& text_;
};

}  // namespace sr
