"""The levels of Zorv City: the game tables' levels, with their routes one line per zone.

Each level's start (x, z, heading), countdown (minutes, seconds) and star thresholds come from
the game tables (tables.py); its route is listed here in the order the mission controllers
expect. Stops name the pavement side where the children wait; drop-offs the side of the
building they walk to. Positions are zone centres on a road
between two crossings (city.py).
"""
import sys
from collections import namedtuple

import children
import tables
from city import LANE_OFFSET
from sceneobj import behaviour, obj
from stops import route_target, zone

Stop = namedtuple("Stop", "tag x z side")
Drop = namedtuple("Drop", "tag x z side")
Refill = namedtuple("Refill", "tag x z")
Park = namedtuple("Park", "tag x z")
# The route is a list of zones, the rest is the level's line of the game tables.
# stars: the seconds left on the countdown that earn a second and a third star (finishing
# earns the first); the level selection shows the best run's.
Level = namedtuple("Level", "number start limit stars route")

STATION = (-40, -80)     # the filling station's pumps, on the road north of row 2
SCHOOL = (40, 80)        # the school's gate, on row 4
SCHOOL_2 = (-80, -120)   # the second school's gate, on road B
PLAYGROUND = (80, -40)   # the playground's gate, on road D
HOMES = (-80, 40)        # the row of homes, on road B
LOT_BAY_5, LOT_BAY_8 = (124, 40), (140, 40)   # parking bays on the lot's lane

ROUTES = {
    1: [Stop("Level1_Stop1", 120, 80, "N"),
        Drop("Level1_Drop", *SCHOOL, "N")],
    2: [Stop("Level2_Stop1", 0, -40, "E"),
        Stop("Level2_Stop2", 40, 0, "S"),
        Drop("Level2_Drop", *SCHOOL, "N")],
    3: [Drop("Level3_Drop1", *SCHOOL, "N"),
        Drop("Level3_Drop2", *SCHOOL_2, "W")],
    4: [Stop("Level4_Stop1", -120, -80, "S"),
        Refill("Level4_Refill", *STATION),
        Drop("Level4_Drop", *SCHOOL, "N")],
    5: [Stop("Level5_Stop1", -40, 160, "S"),
        Drop("Level5_Drop", *SCHOOL, "N"),
        Park("Parking", *LOT_BAY_5)],
    6: [Stop("Level6_Stop1", -80, -40, "W"),
        Refill("Level4_Refill", *STATION),
        Drop("Level6_Drop", *PLAYGROUND, "E")],
    7: [Stop("Level7_Stop1", *PLAYGROUND, "E"),
        Drop("Level7_Drop", *HOMES, "E")],
    8: [Stop("Level8_Stop1", 160, 120, "W"),
        Drop("Level8_Drop", *SCHOOL, "N"),
        Refill("Level4_Refill", *STATION),
        Park("Level8_Park", *LOT_BAY_8)],
}


def _level(row):
    n = row["number"]
    if n not in ROUTES:
        print("generate.py: level %d has no route here (levels.py ROUTES): it is written with no "
              "targets or zones" % n, file=sys.stderr)
    return Level(n, tuple(row["start"]), tuple(row["countdown"]), tuple(row["stars"]), ROUTES.get(n, []))


LEVELS = [_level(row) for row in tables.LEVELS]

HEADINGS = {"N": (0, 1), "E": (1, 0), "S": (0, -1), "W": (-1, 0)}
YAW = {"N": 0, "E": 90, "S": 180, "W": -90}
FACING_ROAD = {"N": "S", "S": "N", "E": "W", "W": "E"}   # children on the north side face south
TARGET_FIELDS = {1: "L1_Bus_stop", 2: "L2_Bus_stop", 3: "L3_Bus_Stop", 4: "L4_Bus_Stop",
                 5: "L5_Bus_Stop", 6: "L6_Bus_Stop", 7: "L7_Bus_Stop", 8: "L8_Bus_Stop"}
PAVEMENT = 11.5          # from the road's centre line to where the children stand
KIND = {Stop: "stop", Drop: "drop", Refill: "refill", Park: "park"}


def start_pose(start):
    x, z, heading = start
    fx, fz = HEADINGS[heading]
    # Keep to the right-hand lane: right of heading (fx, fz) is (fz, -fx).
    return (x + fz * LANE_OFFSET, z - fx * LANE_OFFSET), YAW[heading]


# A vehicle keeping to its lane has the pavement side on its right, so it comes along the
# road in one direction, and is held where it enters the zone: its door is then this far short
# of the zone's centre, for the bus and the car alike. The children wait abreast of that spot.
DOOR_SHORT_OF_CENTRE = 7.8


def pavement(x, z, side):
    dx, dz = HEADINGS[side]
    hx, hz = -dz, dx          # the heading whose right-hand side is `side`
    x -= hx * DOOR_SHORT_OF_CENTRE
    z -= hz * DOOR_SHORT_OF_CENTRE
    return (x + dx * PAVEMENT, 0, z + dz * PAVEMENT), YAW[FACING_ROAD[side]]


def level_path(n):
    return "Levels/Level%d" % n


def build_level(level, time_bar, time_text):
    """The level's object and the controller fields that point into it."""
    n = level.number
    base = level_path(n)
    targets, zones, kids = [], [], []
    # The mission controllers have route fields only for levels with route rows.
    fields = {TARGET_FIELDS[n]: []} if level.route else {}
    stops_seen = 0
    drops_seen = 0
    for k, z in enumerate(level.route):
        kind = KIND[type(z)]
        name = "T%d" % k
        targets.append(route_target(name, z.x, z.z, k + 1, active=(k == 0)))
        fields[TARGET_FIELDS[n]].append("%s/Targets/%s" % (base, name))
        # Every zone waits, switched off, for the gate to open it when its target shows.
        zones.append(zone(zone_name(kind, k), z.tag, kind, z.x, z.z, on_lot=(kind == "park"),
                          active=False))
        if isinstance(z, Stop):
            stops_seen += 1
            pos, yaw = pavement(z.x, z.z, z.side)
            wait_name, board_name = "Waiting%d" % stops_seen, "Boarding%d" % stops_seen
            if n == 7:
                # Level 7's waiting children are the playground's other children: they stay
                # at play while the three who go home walk to the vehicle.
                wx, _, wz = pavement(z.x, z.z, z.side)[0]
                dx, dz = HEADINGS[z.side]
                kids.append(children.waiting(wait_name, (wx + dx * 14, 0, wz + dz * 14), yaw, shade=3))
            else:
                kids.append(children.waiting(wait_name, pos, yaw, shade=stops_seen))
            kids.append(children.boarding(board_name, pos, yaw, shade=stops_seen))
            wait_path = "%s/Kids/%s" % (base, wait_name)
            board_path = "%s/Kids/%s" % (base, board_name)
            if n == 2:
                fields["L2_%sStop_Hide_Person" % ("First" if stops_seen == 1 else "Second")] = wait_path
                fields.setdefault("L2_SecondStop_Bus_Child", []).append(board_path)
            else:
                fields["L%d_FirstStop_Hide_Person" % n] = wait_path
                fields["L1_FirstStop_Bus_child" if n == 1 else "L%d_FirstStop_Bus_Child" % n] = board_path
        if isinstance(z, Drop) and n == 3:
            drops_seen += 1
            pos, yaw = pavement(z.x, z.z, z.side)
            name = "Leaving%d" % drops_seen
            kids.append(children.leaving(name, pos, yaw, shade=drops_seen + 2))
            fields.setdefault("L3_Drop_Person_Hide", []).append("%s/Kids/%s" % (base, name))
    (sx, sz), yaw = start_pose(level.start)
    minutes, seconds = level.limit
    countdown = obj("Countdown", [behaviour("timer", {
        "minutes": minutes, "seconds": seconds, "check": True,
        "timeBar": time_bar, "timeText": time_text})])
    extra = []
    if n == 3:
        # Level 3 starts with its children aboard the bus (the car has no seats to show).
        extra.append(obj("Aboard", [behaviour("SeatedAtStart",
                                              {"Seated": "BigBus/Seats/L2_Sit_Person"})]))
    level_obj = obj("Level%d" % n, [], [
        obj("Start", [], position=(sx, 0, sz), rotation=yaw),
        countdown,
        obj("Targets", [], targets),
        # A level without route rows has no zones for a gate to open.
        obj("Zones", [behaviour("RouteGate", {
            "Targets": ["%s/Targets/T%d" % (base, k) for k in range(len(level.route))],
            "Zones": zone_paths(level)})] if level.route else [], zones),
        obj("Kids", [], kids),
    ] + extra, active=False)
    return level_obj, fields


def zone_name(kind, k):
    return "%s%d" % (kind.capitalize(), k)


def zone_paths(level):
    return ["%s/Zones/%s" % (level_path(level.number), zone_name(KIND[type(z)], k))
            for k, z in enumerate(level.route)]


def all_zone_paths():
    return [p for level in LEVELS for p in zone_paths(level)]


def build_levels(time_bar, time_text):
    objs, fields = [], {}
    for level in LEVELS:
        o, f = build_level(level, time_bar, time_text)
        objs.append(o)
        fields.update(f)
    return obj("Levels", [], objs), fields


def route_plan():
    """What the self-driving player needs to know of each level, written to roads.json."""
    plan = []
    for level in LEVELS:
        plan.append({"level": level.number,
                     "targets": "%s/Targets" % level_path(level.number),
                     "zones": "%s/Zones" % level_path(level.number),
                     "route": [{"tag": z.tag, "x": z.x, "z": z.z, "kind": KIND[type(z)]}
                               for z in level.route]})
    return plan
