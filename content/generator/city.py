"""Zorv City, drawn top-down: a 5 x 5 grid of roads, sixteen blocks with kerbs and buildings,
a parking lot reached by a short lane, and the road graph the self-driving player plans over.

x runs east, z north, metres. Roads are 16 m wide; vehicles keep to the right-hand lane.
"""
from sceneobj import box, obj, renderer

LINES = [-160, -80, 0, 80, 160]       # road centre lines, both ways
ROAD_W = 16
HALF = ROAD_W / 2
EDGE = LINES[-1] + HALF               # outer edge of the ring road
LANE_OFFSET = 4                       # lane centre, right of the road's centre line
COLS = "ABCDE"                        # x = -160 .. 160
ROWS = "12345"                        # z = -160 .. 160

# The parking lot's lane leaves road D at z = 40 and runs east into block (3, 2).
LOT_LANE_Z = 40
LOT_LANE_END = 146
LOT_HALF = 12                          # half width of the lot's open corridor

ASPHALT = (0.24, 0.25, 0.28, 1)
PAVEMENT = (0.62, 0.62, 0.6, 1)
GRASS = (0.36, 0.6, 0.3, 1)

# What stands on each block (i east, j north): label, building colour, buildings as
# (dx, dz, w, d) from the block centre.
BLOCKS = {
    (0, 0): ("Second school 第二学校", (0.85, 0.55, 0.35, 1), [(-8, 0, 36, 44)]),
    (1, 0): ("Bus depot", (0.5, 0.5, 0.55, 1), [(-10, -10, 30, 30), (16, 12, 20, 24)]),
    (2, 0): ("Offices", (0.55, 0.6, 0.7, 1), [(-12, 0, 28, 48), (16, 0, 20, 48)]),
    (3, 0): ("Warehouse", (0.6, 0.5, 0.4, 1), [(0, 0, 48, 40)]),
    (0, 1): ("Houses", (0.8, 0.7, 0.55, 1), [(-14, -4, 22, 22), (14, 12, 22, 20)]),
    (1, 1): ("Filling station 加油站", (0.9, 0.3, 0.25, 1), [(0, 8, 40, 28)]),
    (2, 1): ("Shops", (0.75, 0.6, 0.75, 1), [(-12, 0, 26, 44), (16, 0, 20, 44)]),
    (3, 1): ("Playground 游乐场", (0.4, 0.75, 0.4, 1), [(12, 0, 24, 40)]),
    (0, 2): ("Park", (0.3, 0.55, 0.3, 1), [(0, 0, 20, 20)]),
    (1, 2): ("Homes 家", (0.9, 0.75, 0.6, 1), [(12, -18, 18, 14), (12, 0, 18, 14),
                                               (12, 18, 18, 14)]),
    (2, 2): ("Town hall", (0.7, 0.7, 0.75, 1), [(0, 4, 40, 36)]),
    (3, 2): ("Parking 停车场", (0.5, 0.5, 0.5, 1), []),
    (0, 3): ("Flats", (0.65, 0.6, 0.55, 1), [(0, 0, 40, 40)]),
    (1, 3): ("Library", (0.6, 0.45, 0.35, 1), [(0, 6, 36, 30)]),
    (2, 3): ("School 学校", (0.95, 0.8, 0.4, 1), [(0, 8, 48, 34)]),
    (3, 3): ("Hospital", (0.9, 0.9, 0.92, 1), [(4, 4, 40, 40)]),
}


def node_name(x, z):
    return COLS[LINES.index(x)] + ROWS[LINES.index(z)]


def block_centre(i, j):
    return (LINES[i] + 40, LINES[j] + 40)


def roads():
    objs = []
    span = 2 * EDGE
    for v in LINES:
        objs.append(obj("NS%s" % COLS[LINES.index(v)], [renderer("road", (ROAD_W, span), ASPHALT)],
                        position=(v, 0, 0)))
        objs.append(obj("EW%s" % ROWS[LINES.index(v)], [renderer("road", (span, ROAD_W), ASPHALT)],
                        position=(0, 0, v)))
    objs.append(obj("LotLane", [renderer("road", (LOT_LANE_END - LINES[3], 2 * LOT_HALF), ASPHALT)],
                    position=((LINES[3] + LOT_LANE_END) / 2, 0, LOT_LANE_Z)))
    return obj("Roads", [], objs)


def block(i, j):
    label, colour, buildings = BLOCKS[(i, j)]
    cx, cz = block_centre(i, j)
    size = 80 - ROAD_W
    kids = []
    if (i, j) == (3, 2):
        # The lot: kerbs north and south of the open corridor and a wall at its far end.
        bottom, top = cz - size / 2, cz + size / 2
        south = (LOT_LANE_Z - LOT_HALF) - bottom
        north = top - (LOT_LANE_Z + LOT_HALF)
        kids.append(obj("KerbSouth", [renderer("box", (size, south), PAVEMENT, 1)],
                        position=(0, 0, bottom + south / 2 - cz)))
        kids.append(obj("KerbNorth", [renderer("box", (size, north), PAVEMENT, 1)],
                        position=(0, 0, (LOT_LANE_Z + LOT_HALF + north / 2) - cz)))
        far = (cx + size / 2) - LOT_LANE_END
        kids.append(obj("EndWall", [box((far, 2 * LOT_HALF)),
                                    renderer("box", (far, 2 * LOT_HALF), PAVEMENT, 1)],
                        position=(LOT_LANE_END + far / 2 - cx, 0, LOT_LANE_Z - cz)))
        for k, x in enumerate(range(104, 146, 8)):
            kids.append(obj("Bay%d" % k, [renderer("box", (0.3, 8), (1, 1, 1, 1), 1)],
                            position=(x - cx, 0, LOT_LANE_Z + LOT_HALF - 4 - cz)))
        kids.append(obj("Sign", [renderer("box", (4, 4), (0.2, 0.4, 0.9, 1), 2, label)],
                        position=(0, 0, 24)))
    else:
        # The block's name is written once: on its first building, or on the kerb of an empty block.
        kerb_label = None if buildings else label
        # Kerb and lawn are drawn, not solid: a wheel over the kerb costs nothing, a lamp post,
        # a building or a parked van does.
        kids.append(obj("Kerb", [renderer("box", (size, size), PAVEMENT, 1, kerb_label)]))
        kids.append(obj("Lawn", [renderer("box", (size - 8, size - 8), GRASS, 1)]))
        for k, (dx, dz, w, d) in enumerate(buildings):
            kids.append(obj("Building%d" % k, [box((w, d)), renderer("box", (w, d), colour, 2,
                                                                     label if k == 0 else None)],
                            position=(dx, 0, dz)))
    kids += obstacles(i, j, size)
    return obj("Block%d%d" % (i, j), [], kids, position=(cx, 0, cz))


LAMP = (0.8, 0.8)
VAN = (2.2, 5.5)
# Parked vans on the pavement beside the roads the routes use: (block, side, along), the side
# of the block they stand on and how far along it from its middle.
VANS = [((2, 3), "S", -20), ((1, 1), "N", 20), ((3, 1), "W", 20), ((1, 2), "W", -20),
        ((3, 2), "W", -24), ((0, 1), "E", 20), ((3, 3), "S", 18), ((2, 0), "N", -18)]


def obstacles(i, j, size):
    """Solid things on the pavement: a lamp post at each corner and, on a few blocks, a van
    parked half on the kerb. The lanes stay clear; cutting a corner or mounting the kerb
    costs damage."""
    inset = size / 2 - 1.5
    objs = [obj("Lamp%d" % k, [box(LAMP), renderer("circle", (1.2, 1.2), (0.3, 0.32, 0.36, 1), 2)],
                position=(sx * inset, 0, sz * inset))
            for k, (sx, sz) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)])]
    for k, (block_ij, side, along) in enumerate(v for v in VANS if v[0] == (i, j)):
        out = size / 2 - 1.8
        dx, dz = {"N": (along, out), "S": (along, -out), "E": (out, along), "W": (-out, along)}[side]
        shape = VAN if side in "EW" else (VAN[1], VAN[0])
        objs.append(obj("Van%d" % k, [box(shape), renderer("box", shape, (0.85, 0.85, 0.9, 1), 2, "VAN")],
                        position=(dx, 0, dz)))
    return objs


def boundary():
    """Walls round the outside of the ring road keep every vehicle in town."""
    t = 8
    reach = EDGE + t
    walls = [("WallNorth", (0, reach - t / 2), (2 * reach, t)),
             ("WallSouth", (0, -reach + t / 2), (2 * reach, t)),
             ("WallEast", (reach - t / 2, 0), (t, 2 * reach)),
             ("WallWest", (-reach + t / 2, 0), (t, 2 * reach))]
    return obj("Boundary", [], [obj(n, [box(s), renderer("box", s, (0.25, 0.45, 0.25, 1), 1)],
                                     position=(p[0], 0, p[1])) for n, p, s in walls])


def city():
    return obj("City", [], [obj("Ground", [renderer("box", (2 * EDGE + 40, 2 * EDGE + 40), GRASS)]),
                            roads(), boundary(),
                            obj("Blocks", [], [block(i, j) for j in range(4) for i in range(4)])])


def road_graph():
    """Nodes at the crossings (and where the lot's lane leaves road D), edges along the roads."""
    nodes = {}
    for x in LINES:
        for z in LINES:
            nodes[node_name(x, z)] = (x, z)
    nodes["LotGate"] = (LINES[3], LOT_LANE_Z)
    nodes["LotEnd"] = (LOT_LANE_END - 6, LOT_LANE_Z)
    edges = []
    for a in range(len(LINES) - 1):
        for v in LINES:
            edges.append((node_name(LINES[a], v), node_name(LINES[a + 1], v)))  # east-west
            if v == LINES[3] and LINES[a] == LINES[2]:
                edges.append((node_name(v, LINES[a]), "LotGate"))
                edges.append(("LotGate", node_name(v, LINES[a + 1])))
            else:
                edges.append((node_name(v, LINES[a]), node_name(v, LINES[a + 1])))  # north-south
    edges.append(("LotGate", "LotEnd"))
    return {
        "lane_offset": LANE_OFFSET,
        "road_width": ROAD_W,
        "nodes": [{"name": n, "x": p[0], "z": p[1]} for n, p in sorted(nodes.items())],
        "edges": [list(e) for e in edges],
    }


def road_axis(x, z):
    """'ew' when (x, z) lies on an east-west road or the lot's lane, 'ns' on a north-south one."""
    if z in LINES and x not in LINES:
        return "ew"
    if x in LINES and z not in LINES:
        return "ns"
    if z == LOT_LANE_Z and x > LINES[3]:
        return "ew"
    raise ValueError("(%s, %s) is not on a road between crossings" % (x, z))
