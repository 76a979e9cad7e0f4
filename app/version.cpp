/*
 * Joins the version macro to the program name at compile time, the commit at run time.
 */
#include "app/version.h"

#include "build_commit.h"

namespace sr {

std::string version_text() {
    std::string text = "schoolrun " SCHOOLRUN_VERSION;
    std::string commit = SCHOOLRUN_BUILD_COMMIT;
    if (!commit.empty()) text += " (commit " + commit + ")";
    return text;
}

}  // namespace sr
