"""The two player vehicles: the school bus and the car with its six bodies.

Both start switched off; the vehicle set-up switches the chosen one on, and with it its
mission controller, its level manager, its sound switch and its control switch, which sit on
it or on its children. Local +z is the vehicle's front, +x its right.
"""
import children
import tables
from sceneobj import (animation, audio, behaviour, box, camera, obj, renderer, rigid_body)

BUS_SIZE = (3, 10)
CAR_SIZE = (2, 4.5)
BUS_DOOR = (1.5, 3.2)
CAR_DOOR = (1.0, 0.4)
INSIDE_VIEW = 18         # metres across
# On the seats the inside view draws: two rows along the aisle, the first 2.2 m behind the front.
BUS_SEATS = [(-0.85, 2.45), (0.85, 1.4), (-0.85, 0.35)]
# The car's bodies, one per car-side vehicle of the game tables, named as the vehicle screen's items.
BODIES = [(v["name"], tuple(v["body_color"])) for v in tables.CARS]
SEATED_LEVELS = [1, 2, 4, 5, 6, 7, 8]


def _common_children(prefix, size, level_class_fields, custom_fields, sound_fields):
    w, d = size
    return [
        # Wide enough to see the children walk beside the vehicle to and from its door.
        obj("InternalCamera", [camera(view=INSIDE_VIEW, internal=True), audio()], tag="MainCamera",
            active=False),
        obj(prefix + "Level", [behaviour("LevelManage", level_class_fields), audio()]),
        obj("Sound", [behaviour("SoundManager", sound_fields), audio()]),
        obj("Custom", [behaviour("Custom_Change_Controller", custom_fields)]),
        # The window casts a cone ahead of every object named HeadLight...
        obj("HeadLightL", [], position=(-w / 2 + 0.4, 0, d / 2)),
        obj("HeadLightR", [], position=(w / 2 - 0.4, 0, d / 2)),
        obj("Rain", [renderer("box", (30, 30), (0.6, 0.7, 0.9, 0.25), 7, None, "rain")],
            active=False),
    ]


def bus(start, yaw, controller_fields, level_fields, custom_fields, health_fields, sound_fields):
    seats = [children.seated("L%d_Sit_Person" % n, BUS_SEATS, shade=n) for n in SEATED_LEVELS]
    kids = [
        obj("Door", [audio(), animation("DoorAnim", "Door_Close_Anim"),
                     renderer("box", (0.3, 1.6), (0.3, 0.3, 0.35, 1), 6)],
            position=(BUS_DOOR[0], 0, BUS_DOOR[1])),
        # The bus's one collider: a child of the body, tagged so that roadside objects know
        # it is the bus that passes.
        obj("Bus_Cube", [box(BUS_SIZE)], tag="Bus_Cube"),
        obj("Goodbye", [audio()]),
        obj("Seats", [], seats),
        children.leaving_vehicle("Drop_Person_Hide", BUS_DOOR, "BigBus/Door"),
    ] + _common_children("Bus", BUS_SIZE, level_fields, custom_fields, sound_fields)
    return obj("BigBus", [
        rigid_body(),
        {"type": "VehicleDrive", "max_speed": 13, "acceleration": 5, "brake": 12,
         "turn_rate": 75, "grip": 8, "reverse_speed": 4, "length": BUS_SIZE[1], "width": BUS_SIZE[0]},
        renderer("vehicle", BUS_SIZE, (1, 0.8, 0.1, 1), 5, "SCHOOL BUS"),
        behaviour("VehicleController", controller_fields),
        behaviour("HealthController", health_fields),
    ], kids, active=False, position=(start[0], 0, start[1]), rotation=yaw)


def car(start, yaw, controller_fields, level_fields, custom_fields, health_fields, sound_fields):
    bodies = [obj(name, [renderer("vehicle", CAR_SIZE, colour, 5, name)], active=False)
              for name, colour in BODIES]
    kids = [
        obj("Door", [audio()], position=(CAR_DOOR[0], 0, CAR_DOOR[1])),
        obj("CarAll", [animation("CarDoorOpenWithAll", "CarDoorCloseWithAll")], [
            obj("Doors", [renderer("box", (0.3, 1.2), (0.2, 0.2, 0.25, 1), 6)],
                position=(CAR_DOOR[0], 0, CAR_DOOR[1])),
        ] + bodies),
        obj("Goodbye", [audio()]),
        children.leaving_vehicle("Drop_Person_Hide", CAR_DOOR, "SmallCar/Door"),
    ] + _common_children("Car", CAR_SIZE, level_fields, custom_fields, sound_fields)
    return obj("SmallCar", [
        rigid_body(),
        box(CAR_SIZE),
        {"type": "VehicleDrive", "max_speed": 15, "acceleration": 7, "brake": 14,
         "turn_rate": 100, "grip": 9, "reverse_speed": 5, "length": CAR_SIZE[1], "width": CAR_SIZE[0]},
        behaviour("VehicleController_Car", controller_fields),
        behaviour("HealthController", health_fields),
    ], kids, active=False, position=(start[0], 0, start[1]), rotation=yaw)
