#pragma once
// The two kinds of failure the engine knows.
//
// EngineError: a programmer or scene mistake (a null handle used, an unknown method name, a
// clip the player does not hold). It names the object and what was asked, so the fix is plain.
// LogicError: thrown by raise_error, the game logic's one way to report a failure. The engine
// ends the hook, call or message it came from, traces it as "error" and goes on.
#include <stdexcept>
#include <string>

namespace sr {

class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& what) : std::runtime_error(what) {}
};

class LogicError : public std::runtime_error {
public:
    explicit LogicError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace sr
