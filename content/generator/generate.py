#!/usr/bin/env python3
"""Writes the scene files and the road graph of School Run.

    python3 content/generator/generate.py [OUTPUT_DIR] [--tables GAME_TABLES_JSON]

OUTPUT_DIR defaults to content/; the files land in OUTPUT_DIR/scenes/<scene>.json and
OUTPUT_DIR/roads.json. The levels and vehicles are those of content/game_tables.json, or of
the --tables file, which is then copied to OUTPUT_DIR/game_tables.json so that the folder's
scenes and tables agree. The output is checked in; a test re-runs this script and compares.
"""
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)


def _arguments(argv):
    """(output folder or None, tables file or None) from the command line."""
    out, tables_file, rest = None, None, list(argv)
    while rest:
        arg = rest.pop(0)
        if arg == "--tables" and rest:
            tables_file = rest.pop(0)
        elif out is None and not arg.startswith("--"):
            out = arg
        else:
            sys.exit("usage: generate.py [OUTPUT_DIR] [--tables GAME_TABLES_JSON]")
    return out, tables_file


OUT, TABLES_FILE = _arguments(sys.argv[1:])
if TABLES_FILE:
    # Read by tables.py when the modules below import it.
    os.environ["SCHOOLRUN_GAME_TABLES"] = os.path.abspath(TABLES_FILE)

import city  # noqa: E402
import levels  # noqa: E402
import menus  # noqa: E402
import selection  # noqa: E402
import zorv_city  # noqa: E402

SHORT = 100   # containers whose one-line form fits in this many characters stay on one line


def dump(value, indent=0):
    """JSON with one short object or list per line: readable and stable in diffs."""
    one_line = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(one_line) + indent <= SHORT or not isinstance(value, (dict, list)) or not value:
        return one_line
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k, ensure_ascii=False), dump(v, indent + 2))
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def scenes(settings):
    return [menus.main_menu(settings), menus.loading(), selection.level_selection(),
            selection.car_selection(), selection.sky_selection(), selection.weather_selection(),
            zorv_city.zorv_city()]


def main_menu_settings(content_dir):
    """The store-page addresses the second main-menu controller opens (settings.json)."""
    with open(os.path.join(content_dir, "settings.json"), encoding="utf-8") as f:
        s = json.load(f)
    return {"more_apps_url": s["more_apps_url"], "rate_us_url": s["rate_us_url"]}


def main():
    content_dir = os.path.dirname(HERE)
    out = OUT or content_dir
    os.makedirs(os.path.join(out, "scenes"), exist_ok=True)
    if TABLES_FILE:
        target = os.path.join(out, "game_tables.json")
        if not os.path.exists(target) or not os.path.samefile(TABLES_FILE, target):
            shutil.copyfile(TABLES_FILE, target)
    for scene in scenes(main_menu_settings(content_dir)):
        path = os.path.join(out, "scenes", scene["scene"] + ".json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(scene) + "\n")
    graph = city.road_graph()
    graph["levels"] = levels.route_plan()
    with open(os.path.join(out, "roads.json"), "w", encoding="utf-8") as f:
        f.write(dump(graph) + "\n")


if __name__ == "__main__":
    main()
