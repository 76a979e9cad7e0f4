"""The game tables, content/game_tables.json: the levels and the vehicles the scenes are built for.

The engine reads the same file, so a level or a vehicle added there reaches the screens, the
level manager, autoplay and the store alike. SCHOOLRUN_GAME_TABLES names another file (tests
build a content folder from a fixture table that way; generate.py --tables sets it).
"""
import json
import os

PATH = os.environ.get("SCHOOLRUN_GAME_TABLES") or os.path.join(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "game_tables.json")

with open(PATH, encoding="utf-8") as f:
    _TABLES = json.load(f)

LEVELS = _TABLES["levels"]        # in number order: start, countdown, objective, stars, rate_us
VEHICLES = _TABLES["vehicles"]    # in number order: name, caption, side, colours
CARS = [v for v in VEHICLES if v["side"] == "car"]
