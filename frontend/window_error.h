#pragma once
// A failure of the window itself (no display, no font, no renderer): the message says what
// is missing and how to go on.
#include <stdexcept>
#include <string>

namespace sr {

class WindowError : public std::runtime_error {
public:
    explicit WindowError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace sr
