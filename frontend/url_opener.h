#pragma once
// Opens a web address in the desktop's browser (xdg-open), started with fork and exec so the
// address never passes through a shell.
#include <string>

namespace sr {

// Only http and https addresses are opened; anything else gets a line on standard error.
// Returns false when the browser could not be started.
bool open_in_browser(const std::string& url);

}  // namespace sr
