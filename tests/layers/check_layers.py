#!/usr/bin/env python3
"""Checks who includes what, so the layers hold by the build and not by convention.

The game logic's folders include only platform/, the logic folders and the standard library;
platform/ includes only itself and the standard library; the engine never includes the logic,
the window front end, the app, the browser build or the tests.

    check_layers.py ROOT LOGIC_FOLDER...   prints every wrong include, exits 1 if there is one
    check_layers.py --self-test            the rules over a small made-up tree
"""
import os
import re
import sys
import tempfile

STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
exception execution expected filesystem format forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map memory
memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
stop_token streambuf string string_view syncstream system_error thread tuple type_traits
typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
# Folders the engine must never reach into, beside the logic's.
ABOVE_ENGINE = ["frontend", "app", "web", "tests", "bench", "fuzz", "packaging"]


def includes(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def top_folder(root, source, quote, name):
    """The tree's top folder an include lands in, or None for a library or system header."""
    if quote == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
        target = beside if os.path.exists(beside) else os.path.normpath(os.path.join(root, name))
    else:
        target = os.path.normpath(os.path.join(root, name))
        if not os.path.exists(target):
            return None
    rel = os.path.relpath(target, root)
    if rel.startswith(".."):
        return None
    return rel.split(os.sep)[0] if os.sep in rel else "."


def sources(root, folder):
    for directory, _, files in os.walk(os.path.join(root, folder)):
        for f in sorted(files):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, f)


def check(root, logic_folders):
    root = os.path.abspath(root)
    faults = []

    def fault(path, number, name, rule):
        faults.append(f"{os.path.relpath(path, root)}:{number}: includes {name}: {rule}")

    for folder, allowed, rule in [
        *[(f, {"platform", *logic_folders}, "the game logic includes only platform/, the logic folders and the standard library")
          for f in logic_folders],
        ("platform", {"platform"}, "platform/ includes only platform/ and the standard library"),
    ]:
        for path in sources(root, folder):
            for number, quote, name in includes(path):
                where = top_folder(root, path, quote, name)
                if where is None:
                    if quote == "<" and name in STANDARD_HEADERS:
                        continue
                    fault(path, number, name, rule)
                elif where not in allowed:
                    fault(path, number, name, rule)
    forbidden = set(logic_folders) | set(ABOVE_ENGINE)
    for path in sources(root, "engine"):
        for number, quote, name in includes(path):
            where = top_folder(root, path, quote, name)
            if where in forbidden:
                fault(path, number, name, "the engine never includes the game logic, the front end or the app")
    return faults


def self_test():
    cases = [
        # (file, its text, the include a fault must name or None)
        ("missions/a.cpp", '#include "missions/a.h"\n#include "platform/scene.h"\n#include <vector>\n', None),
        ("missions/b.cpp", '#include "level_flow/c.h"\n#include "a.h"\n', None),
        ("missions/c.cpp", '#include "engine/world.h"\n', "engine/world.h"),
        ("missions/d.cpp", '#include "../engine/world.h"\n', "../engine/world.h"),
        ("missions/e.cpp", "#include <box2d/box2d.h>\n", "box2d/box2d.h"),
        ("missions/f.cpp", '#include "frontend/window.h"\n', "frontend/window.h"),
        ("platform/p.h", '#include "engine/world.h"\n', "engine/world.h"),
        ("platform/q.h", '#include "platform/ref.h"\n#include <string>\n', None),
        ("engine/w.cpp", '#include "engine/world.h"\n#include <box2d/box2d.h>\n#include "platform/ref.h"\n', None),
        ("engine/x.cpp", '#include "missions/a.h"\n', "missions/a.h"),
        ("engine/sub/y.cpp", '#include "app/commands.h"\n', "app/commands.h"),
    ]
    with tempfile.TemporaryDirectory() as root:
        for name in ["missions/a.h", "level_flow/c.h", "engine/world.h", "frontend/window.h",
                     "platform/ref.h", "platform/scene.h", "app/commands.h"]:
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            open(os.path.join(root, name), "w").close()
        for name, text, _ in cases:
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        faults = check(root, ["missions", "level_flow"])
        failed = False
        for name, _, wrong in cases:
            found = [x for x in faults if x.startswith(name + ":")]
            expected = [] if wrong is None else [wrong]
            got = [x.split(": includes ")[1].split(":")[0] for x in found]
            if got != expected:
                print(f"{name}: expected faults {expected}, got {got}")
                failed = True
        return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) < 3:
        print(__doc__)
        return 2
    faults = check(argv[1], argv[2:])
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
