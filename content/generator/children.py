"""A group of three children: waiting at a stop, boarding, seated or leaving.

A group's children are its children 0, 1 and 2 (the logic reaches them by index). Walking
children carry an animator with "ToWalk" and a path in the group's own space: local +z points
from where they stand towards where they go.
"""
from sceneobj import animator, obj, renderer

KID_COLORS = [(0.95, 0.35, 0.35, 1), (0.3, 0.6, 0.95, 1), (0.4, 0.8, 0.35, 1),
              (0.95, 0.75, 0.2, 1), (0.75, 0.45, 0.9, 1), (0.95, 0.55, 0.75, 1)]
SPREAD = (-1.5, 0.0, 1.5)
WALK_SPEED = 1.5


def kid(name, x, z, color, path=None):
    comps = [renderer("person", (1.1, 1.1), color, layer=4)]
    if path is not None:
        comps.append(animator(path, WALK_SPEED))
    return obj(name, comps, position=(x, 0, z))


def group(name, position, yaw, paths, *, active, shade=0):
    """paths[i] is child i's walk (its first point is where it stands) or a bare (x, z)."""
    kids = []
    for i, p in enumerate(paths):
        color = KID_COLORS[(i + shade) % len(KID_COLORS)]
        if isinstance(p[0], (int, float)):
            kids.append(kid("Child%d" % i, p[0], p[1], color))
        else:
            kids.append(kid("Child%d" % i, p[0][0], p[0][1], color, path=p))
    return obj(name, [], kids, active=active, position=position, rotation=yaw)


def waiting(name, position, yaw, shade=0):
    """Children standing on the pavement, facing the road."""
    return group(name, position, yaw, [(dx, 0) for dx in SPREAD], active=True, shade=shade)


def waiting_plain(name, position, yaw, shade=0):
    """Children who stand about and never walk (no animator needed)."""
    return waiting(name, position, yaw, shade)


def boarding(name, position, yaw, reach, shade=0):
    """From the pavement to the kerb side of the vehicle, `reach` metres towards the road."""
    paths = [[(dx, 0), (dx * 0.3, reach * 0.5), (0, reach)] for dx in SPREAD]
    return group(name, position, yaw, paths, active=False, shade=shade)


def leaving(name, position, yaw, start, shade=0):
    """From the kerb (`start` metres towards the road) to the building behind the pavement."""
    paths = [[(dx * 0.3, start), (dx, start * 0.4), (dx, -6)] for dx in SPREAD]
    return group(name, position, yaw, paths, active=False, shade=shade)


def leaving_vehicle(name, door, shade=0):
    """Out of the vehicle's door (vehicle space: +x is its right) and away from it."""
    dx, dz = door
    paths = [[(dx, dz), (dx + 3, dz + o), (dx + 9, dz + 3 * o)] for o in SPREAD]
    return group(name, None, None, paths, active=False, shade=shade)


def seated(name, seats, shade=0):
    return group(name, None, None, list(seats), active=False, shade=shade)
