"""Route pieces: a trigger zone with its tag, a route target with its marker, a barrier.

A route target stands where its zone is; child 1 of every target is its marker, which the
mission controller destroys when the vehicle arrives.
"""
from city import LOT_HALF, ROAD_W, road_axis
from sceneobj import animation, behaviour, box, obj, renderer

ZONE_COLOURS = {
    "stop": (0.2, 0.85, 0.3, 0.35),
    "drop": (0.2, 0.55, 1.0, 0.35),
    "refill": (1.0, 0.55, 0.1, 0.35),
    "park": (0.7, 0.3, 0.95, 0.35),
    "barrier": (1.0, 1.0, 1.0, 0.12),
}
# What the strip says while the vehicle is held in a zone of each kind, and whether it shows
# the boarding meter there (the refuel zone has a meter of its own, parking none).
CAPTIONS = {
    "stop": ("上车中… Boarding", True),
    "drop": ("下车中… Getting off", True),
    "refill": ("加油中… Refuelling", False),
    "park": ("停车… Parking", False),
}
ALONG = {"stop": 12, "drop": 12, "refill": 14, "park": 12, "barrier": 18}


def zone_size(kind, x, z, on_lot=False):
    across = 2 * LOT_HALF - 4 if on_lot else ROAD_W - 1
    along = ALONG[kind]
    return (along, across) if road_axis(x, z) == "ew" else (across, along)


def zone(name, tag, kind, x, z, label=None, on_lot=False, active=True):
    size = zone_size(kind, x, z, on_lot)
    comps = [box(size, trigger=True), renderer("zone", size, ZONE_COLOURS[kind], 3, label)]
    if kind in CAPTIONS:
        caption, meter = CAPTIONS[kind]
        comps.append(behaviour("ZoneCaption", {"Caption": caption, "ShowMeter": meter}))
    return obj(name, comps, tag=tag, position=(x, 0, z), active=active)


def route_target(name, x, z, number, active):
    return obj(name, [], [
        obj("Beacon", [renderer("marker", (5, 5), (1, 0.9, 0.1, 0.9), 6, str(number))]),
        obj("Marker", [renderer("marker", (9, 9), (1, 0.3, 0.1, 0.8), 6)]),
    ], active=active, position=(x, 0, z))


def barrier(name, pivot, length, yaw):
    """A barrier arm hinged at `pivot`, lying across the road along the barrier's local +z.

    "BarrierAnim" swings the "Arm" aside and switches the blocking "Block" off.
    """
    return obj(name, [animation("BarrierAnim")], [
        obj("Post", [renderer("box", (1.2, 1.2), (0.3, 0.3, 0.3, 1), 5)]),
        obj("Arm", [], [obj("Bar", [renderer("box", (0.6, length), (0.95, 0.15, 0.15, 1), 5)],
                            position=(0, 0, length / 2))]),
        obj("Block", [box((1, length - 0.4))], position=(0, 0, length / 2)),
    ], position=(pivot[0], 0, pivot[1]), rotation=yaw)
