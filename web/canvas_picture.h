#pragma once
// The page's `screenshot`: the engine's current state drawn at 1280 x 720 through the window's
// own frame renderer into memory, then onto the page's picture canvas, where a test can read
// it back and hold it against the native offscreen PNG of the same frame.
#include <filesystem>
#include <string>

namespace sr {

class Engine;

// name is the file the script asked for; the page keeps the picture under its file name.
void show_in_canvas(Engine& engine, const std::string& name, const std::filesystem::path& font_path);

}  // namespace sr
