#include "app/content_dir.h"

#include <cstdlib>

namespace sr {

std::filesystem::path default_content_dir() {
    if (const char* env = std::getenv("SCHOOLRUN_CONTENT"); env && *env) return env;
    return SCHOOLRUN_CONTENT_DIR;
}

}  // namespace sr
