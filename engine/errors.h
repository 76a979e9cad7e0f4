#pragma once
// The two kinds of failure the engine knows.
//
// EngineError: a programmer or scene mistake (a null handle used, an unknown method name, a
// clip the player does not hold). It names the object and what was asked, so the fix is plain.
// LogicError: thrown by raise_error, the game logic's one way to report a failure. The engine
// ends the hook, call or message it came from, traces it as "error" (prefixed with where it
// happened: object path, class, hook or call, and the field of a null handle) and goes on.
#include <stdexcept>
#include <string>

namespace sr {

class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& what) : std::runtime_error(what) {}
};

// A Ref read while null or dead. `handle` is the Ref's own address (never read through), so
// the engine can name the behaviour field the handle sits in.
class NullHandleError : public EngineError {
public:
    NullHandleError(const std::string& what, const void* handle) : EngineError(what), handle_(handle) {}
    const void* handle() const { return handle_; }

private:
    const void* handle_;
};

class LogicError : public std::runtime_error {
public:
    explicit LogicError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace sr
