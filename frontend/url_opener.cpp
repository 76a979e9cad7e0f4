#include "frontend/url_opener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

namespace sr {

bool open_in_browser(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        std::cerr << "schoolrun: not opening \"" << url << "\": only http and https addresses are opened\n";
        return false;
    }
    // Fork twice so the browser is not our child: nothing is left to reap when it exits.
    pid_t child = fork();
    if (child < 0) {
        std::cerr << "schoolrun: cannot open " << url << ": fork failed\n";
        return false;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            char program[] = "xdg-open";
            std::string arg = url;
            char* argv[] = {program, arg.data(), nullptr};
            execvp(program, argv);
            // _exit skips the exit handlers and buffered output copied from the parent, which
            // would otherwise run twice.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace sr
