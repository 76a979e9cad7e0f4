#pragma once
// Application services and the debug log.
#include <string>
#include <string_view>

namespace sr {

void quit_application();  // traced as "quit"
// Opens a web address in the user's browser; the address never passes through a shell.
void open_url(std::string_view url);  // traced as "open_url"
void keep_screen_awake();             // traced as "sleep_timeout" (value "never")
// Whether the device's back key (Escape on the desktop) is held in this frame.
bool back_key_held();

// The developer's log; no player sees it. Traced as "log".
void debug_log(std::string_view text);

// The one way the game logic reports a failure: throws LogicError. The engine ends the
// handling of the current hook, call or message, reports the text as an "error" trace event
// and goes on.
[[noreturn]] void raise_error(std::string text);

}  // namespace sr
