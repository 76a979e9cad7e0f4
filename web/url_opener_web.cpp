// The page's way to open a web address: a new browser tab, never this one.
#include <emscripten.h>

#include <iostream>
#include <string>

#include "frontend/url_opener.h"

namespace sr {

bool open_in_browser(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        std::cerr << "not opened (only http and https addresses are): " << url << "\n";
        return false;
    }
    // With noopener the browser hands back no window to look at, so there is nothing to check.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

}  // namespace sr
