"""A group of three children: waiting at a stop, boarding, seated or leaving.

A group's children are its children 0, 1 and 2 (the logic reaches them by index). Children who
walk carry an animator with "ToWalk"; boarding and leaving groups carry a DoorWalk, which lays
each child's path to or from the door of the vehicle in play once the vehicle is held.
"""
from sceneobj import animator, behaviour, obj, renderer

KID_COLORS = [(0.95, 0.35, 0.35, 1), (0.3, 0.6, 0.95, 1), (0.4, 0.8, 0.35, 1),
              (0.95, 0.75, 0.2, 1), (0.75, 0.45, 0.9, 1), (0.95, 0.55, 0.75, 1)]
SPREAD = (-1.5, 0.0, 1.5)
WALK_SPEED = 1.5
STREET_LAYER = 4          # under the vehicles: a child who walks in is out of sight
SEATED_LAYER = 6          # over the vehicle's floor, which the vehicle draws on layer 5
DOORS = ["BigBus/Door", "SmallCar/Door"]


def kid(name, x, z, color, walks=False, layer=STREET_LAYER):
    comps = [renderer("person", (1.1, 1.1), color, layer=layer)]
    if walks:
        comps.append(animator())
    return obj(name, comps, position=(x, 0, z))


def group(name, position, yaw, spots, *, active, shade=0, walks=False, layer=STREET_LAYER,
          components=()):
    kids = [kid("Child%d" % i, x, z, KID_COLORS[(i + shade) % len(KID_COLORS)], walks, layer)
            for i, (x, z) in enumerate(spots)]
    return obj(name, list(components), kids, active=active, position=position, rotation=yaw)


def door_walk(boarding, doors=DOORS):
    return behaviour("DoorWalk", {"Doors": list(doors), "Boarding": boarding, "Speed": WALK_SPEED})


def waiting(name, position, yaw, shade=0):
    """Children standing on the pavement, facing the road."""
    return group(name, position, yaw, [(dx, 0) for dx in SPREAD], active=True, shade=shade)


def boarding(name, position, yaw, shade=0):
    """From where they wait on the pavement into the door of the held vehicle."""
    return group(name, position, yaw, [(dx, 0) for dx in SPREAD], active=False, shade=shade,
                 walks=True, components=[door_walk(True)])


def leaving(name, position, yaw, shade=0):
    """Out of the held vehicle's door to the pavement, each to a spot of its own on the way to
    the building behind it (local -z points away from the road)."""
    return group(name, position, yaw, [(dx * 1.4, -3) for dx in SPREAD], active=False,
                 shade=shade, walks=True, components=[door_walk(False)])


def leaving_vehicle(name, door, door_path, shade=0):
    """Out of this vehicle's door (vehicle space: +x is its right) and off to the right, each
    child on a path of its own."""
    dx, dz = door
    spots = [(dx + 8, dz + f) for f in (-4, -2, 0)]
    return group(name, None, None, spots, active=False, shade=shade, walks=True,
                 components=[door_walk(False, [door_path])])


def seated(name, seats, shade=0):
    return group(name, None, None, list(seats), active=False, shade=shade, layer=SEATED_LAYER)
