#pragma once
#include <string>

namespace sr {

// What `schoolrun --version` prints: "schoolrun 0.1.0 (commit 62d4234abcde)", the commit left
// out when the build did not come from a git checkout.
std::string version_text();

}  // namespace sr
