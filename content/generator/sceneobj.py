"""Scene objects and components as plain dicts, in the shape of the scene files.

Every builder returns a dict that json.dumps writes as the file format expects; keys that
equal the format's defaults are left out so the files stay short.
"""


def obj(name, components=(), children=(), *, tag=None, active=True, position=None,
        rotation=None, scale=None):
    o = {"name": name}
    if tag is not None and tag != "Untagged":
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None and any(v != 0 for v in position):
        o["position"] = [round_num(v) for v in position]
    if rotation is not None:
        o["rotation"] = round_num(rotation) if isinstance(rotation, (int, float)) else rotation
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def round_num(v):
    """Whole numbers as ints, others to 3 decimals: stable text across runs."""
    r = round(float(v), 3)
    return int(r) if r == int(r) else r


def rect(x, y, w, h):
    return [round_num(x), round_num(y), round_num(w), round_num(h)]


# Components -------------------------------------------------------------------------------

def rigid_body():
    return {"type": "RigidBody"}


def box(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": [round_num(size[0]), round_num(size[1])]}
    if center is not None and any(center):
        c["center"] = [round_num(center[0]), round_num(center[1])]
    if trigger:
        c["trigger"] = True
    return c


def audio(clip=None, loop=False, play_on_awake=False, volume=None):
    c = {"type": "AudioSource"}
    if clip is not None:
        c["clip"] = clip
    if loop:
        c["loop"] = True
    if play_on_awake:
        c["play_on_awake"] = True
    if volume is not None:
        c["volume"] = volume
    return c


def animation(*clips):
    return {"type": "Animation", "clips": list(clips)}


def animator(walk=None, walk_speed=1.5, parameters=None):
    c = {"type": "Animator", "parameters": parameters if parameters is not None else {"ToWalk": False}}
    if walk is not None:
        c["walk"] = {"points": [[round_num(x), round_num(z)] for x, z in walk],
                     "speed": walk_speed}
    return c


def image(r, color=(1, 1, 1, 1), fill=None, fill_method=None, sprite=None, shape=None):
    c = {"type": "Image", "rect": r, "color": list(color)}
    if fill is not None:
        c["fill"] = fill
    if fill_method is not None:
        c["fill_method"] = fill_method
    if sprite is not None:
        c["sprite"] = sprite
    if shape is not None:
        c["shape"] = shape
    return c


def text(r, value, size=32, color=(1, 1, 1, 1), align="center"):
    return {"type": "Text", "rect": r, "text": value, "size": size, "color": list(color),
            "align": align}


def handler(object_path, class_name, method, arg=None):
    h = {"object": object_path, "class": class_name, "method": method}
    if arg is not None:
        h["arg"] = arg
    return h


def button(*handlers):
    return {"type": "Button", "on_click": list(handlers)}


def camera(main=False, view=None, internal=False):
    c = {"type": "Camera"}
    if main:
        c["main"] = True
    if view is not None:
        c["view"] = view
    if internal:
        c["internal"] = True
    return c


def renderer(shape, size, color, layer=0, label=None, sprite=None):
    c = {"type": "Renderer", "shape": shape, "size": [round_num(size[0]), round_num(size[1])],
         "color": list(color)}
    if layer:
        c["layer"] = layer
    if label:
        c["label"] = label
    if sprite:
        c["sprite"] = sprite
    return c


def mesh_filter(mesh):
    return {"type": "MeshFilter", "mesh": mesh}


def behaviour(class_name, fields=None, enabled=True):
    c = {"type": "Behaviour", "class": class_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c
