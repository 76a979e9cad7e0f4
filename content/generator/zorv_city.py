"""The gameplay scene "Zorv City": the city, the eight levels, the vehicles and the canvas."""
import city
import hud
from hud import P
from levels import LEVELS, build_levels, level_path, start_pose
from sceneobj import animator, audio, behaviour, box, camera, mesh_filter, obj, renderer
from stops import barrier, zone
from vehicles import BODIES, SEATED_LEVELS, bus, car

# Barriers: (zone centre, hinge, arm length). Barrier0 on row 4 east of the school, Barrier1
# on row 2 east of the filling station, Barrier2 across the parking lot's lane.
BARRIERS = [((60, 80), (60, 72), 16), ((40, -80), (40, -88), 16), ((98, 40), (98, 28), 24)]


def barriers():
    objs = []
    for k, ((zx, zz), pivot, length) in enumerate(BARRIERS):
        objs.append(zone("Barrier%dZone" % k, "Barrier%d" % k, "barrier", zx, zz,
                         on_lot=(k == 2)))
        objs.append(barrier("Barrier%d" % k, pivot, length, 0))
    return obj("Barriers", [], objs)


def roadside():
    """Small scene behaviours: gates that turn when the bus passes, children walking in the
    park, and two parked vehicles that follow the vehicle choice."""
    gate = obj("Gate", [box((6, 20), trigger=True), behaviour("rotateOther"),
                        renderer("box", (0.6, 8), (0.9, 0.9, 0.9, 1), 5)],
               tag="Player", position=(111, 0, 40))
    sign = obj("Sign", [box((6, 15), trigger=True), behaviour("rotateOther"),
                        renderer("box", (0.6, 5), (0.95, 0.85, 0.2, 1), 5, "SLOW")],
               tag="Player1", position=(60, 0, 80), rotation=45)
    walkers = []
    loop = [(-140, 12), (-100, 12), (-100, 68), (-140, 68), (-140, 12)]
    for k in range(3):
        path = loop[k:] + loop[1:k + 1]
        walkers.append(obj("Walker%d" % k, [renderer("person", (0.7, 0.7), (0.9, 0.5, 0.3, 1), 4),
                                            animator(path, 1.2), behaviour("childWalk")],
                           position=(path[0][0], 0, path[0][1])))
    parked = obj("ParkedCar", [mesh_filter("parked_car"),
                               renderer("vehicle", (2, 4.5), (0.6, 0.6, 0.65, 1), 5),
                               behaviour("CarChange", {"SmallCar1": "SmallCar1"})],
                 position=(130, 0, 60), rotation=90)
    part = lambda name, dx, dz, size, colour, active=True: obj(
        name, [renderer("box", size, colour, 5)], active=active, position=(dx, 0, dz))
    depot = obj("Depot", [behaviour("CarChange2", {
        "Bus": "Roadside/Depot/Bus", "Bus_Wheel": "Roadside/Depot/Bus_Wheel",
        "Bus_Driver": "Roadside/Depot/Bus_Driver", "Bus_Light": "Roadside/Depot/Bus_Light",
        "Bus_Door": "Roadside/Depot/Bus_Door", "SmallCar1": "Roadside/Depot/SmallCar1",
        "SmallCar1_Wheel": "Roadside/Depot/SmallCar1_Wheel",
        "SmallCar1_Light": "Roadside/Depot/SmallCar1_Light"})], [
        part("Bus", 0, 0, (3, 10), (1, 0.8, 0.1, 1)),
        part("Bus_Wheel", 0, -3, (3.4, 1), (0.1, 0.1, 0.1, 1)),
        part("Bus_Driver", -0.7, 3.5, (0.7, 0.7), (0.3, 0.3, 0.8, 1)),
        part("Bus_Light", 0, 5.2, (2.6, 0.4), (1, 1, 0.7, 1)),
        part("Bus_Door", 1.5, 3, (0.3, 1.6), (0.3, 0.3, 0.35, 1)),
        part("SmallCar1", 0, 0, (2, 4.5), (0.9, 0.2, 0.2, 1), active=False),
        part("SmallCar1_Wheel", 0, -1.3, (2.3, 0.8), (0.1, 0.1, 0.1, 1), active=False),
        part("SmallCar1_Light", 0, 2.4, (1.6, 0.3), (1, 1, 0.7, 1), active=False),
    ], position=(-50, 0, -140))
    return obj("Roadside", [], [gate, sign] + walkers + [parked, depot])


def controller_fields(level_fields, prefix, seated):
    f = {
        "Fadein": P["fade"], "UI_Hide": P["ui_hide"], "img": P["meter"],
        "Internal_camera": prefix + "/InternalCamera", "zorvCam": "ZorvCam",
        "Drop_Person_Hide": prefix + "/Drop_Person_Hide",
        "Barrier": ["Barriers/Barrier%d" % k for k in range(3)],
        "Petrol_fill_image": P["petrol"], "Byesound": "goodbye", "busdoorsound": "door",
        # Level 7's waiting children are declared but no step reads them.
    }
    f.update(level_fields)
    if seated:
        for n in SEATED_LEVELS:
            f["L%d_Sit_Person" % n] = "%s/Seats/L%d_Sit_Person" % (prefix, n)
    else:
        f["CarAll"] = prefix + "/CarAll"
    return f


def level_manage_fields(vehicle, message):
    return {
        "Levels": [level_path(l.number) for l in LEVELS],
        "Level_start_point": [level_path(l.number) + "/Start" for l in LEVELS],
        "Bus": vehicle, "UI_Hide": P["ui_hide"], "Level_Complete_Dialogbox": P["complete"],
        "Level_Complete_Image": P["backdrop"], "ZorvCamera": "ZorvCam",
        "Pause_Dialouge_Box": P["pause"], "LevelCompleteSound": "level_complete",
        "LevelFieldSound": "level_fail", "Pausesound": "pause", "Buttonsound": "click",
        "typeWriter": "typewriter", "messageText": "Canvas/%s/Back/Text" % message,
        "Level_Field": P["fail"], "Message_box": "Canvas/" + message,
        "Message_Back": "Canvas/%s/Back" % message, "Level_strt_UIMask": P["mask"],
        "SoundManagerObject": vehicle + "/Sound",
    }


def custom_fields():
    return {"SteeringButton": P["steering_icon"], "LeftRightButton": P["arrows_icon"],
            "MobileTiltButton": P["tilt_icon"], "SteeringWheel": P["wheel"],
            "LeftMove": P["left"], "RightMove": P["right"]}


def zorv_city():
    levels_obj, level_fields = build_levels(P["time_bar"], P["time_text"])
    start, yaw = start_pose(LEVELS[0].start)
    health = {"HealthBar": P["damage"]}
    the_bus = bus(start, yaw, controller_fields(level_fields, "BigBus", True),
                  level_manage_fields("BigBus", "BusMessage"), custom_fields(), health,
                  {"Horn": "BigBus/Sound", "hornsound": "horn", "ZorvCam": "ZorvCam"})
    the_car = car(start, yaw, controller_fields(level_fields, "SmallCar", False),
                  level_manage_fields("SmallCar", "CarMessage"), custom_fields(), health,
                  {"Horn": "SmallCar/Sound", "hornsound": "horn", "ZorvCam": "ZorvCam"})
    bodies = {name: "SmallCar/CarAll/" + name for name, _ in BODIES}
    objects = [
        obj("ZorvCam", [camera(main=True, view=90),
                        {"type": "ChaseCamera", "target": "BigBus", "smoothing": 4},
                        audio("engine_hum", loop=True, play_on_awake=True, volume=0.6),
                        behaviour("CarCameraManager", {"bigCar": "BigBus", "smallCar": "SmallCar"})],
            tag="MainCamera", position=(0, 60, 0)),
        obj("VehicleSetup", [behaviour("CarChange3", dict(BigBus="BigBus", SmallCar="SmallCar",
                                                          **bodies))]),
        obj("Environment", [
            behaviour("SkyboxChange", {"Skyboxes": ["Sky_Day", "Sky_Evening", "Sky_Rain"],
                                       "Sun": "Sun",
                                       "HeadLight": ["BigBus/HeadLightL", "BigBus/HeadLightR",
                                                     "SmallCar/HeadLightL", "SmallCar/HeadLightR"]}),
            behaviour("RainChange", {"Rain_WithBus": "BigBus/Rain", "Rain_WithCar": "SmallCar/Rain"}),
        ]),
        obj("Sun", [renderer("circle", (24, 24), (1, 0.95, 0.6, 0.08), 8)], position=(120, 0, 120)),
        obj(hud.GAME_CONTROLLER, [behaviour("GameController", {
            "Dialogs": P["dialogs"], "LoadingImage": P["loading"], "Buttonaudio": "click",
            "HealthBar": P["damage"]})]),
        obj(hud.GAME_UI, [
            behaviour("PauseButton", {"BusLevel": "BigBus/BusLevel", "CarLevel": "SmallCar/CarLevel"}),
            behaviour("HornButton", {"BusSound": "BigBus/Sound", "CarSound": "SmallCar/Sound"}),
            behaviour("CustomButton", {"BusCustom": "BigBus/Custom", "CarCustom": "SmallCar/Custom"}),
            behaviour("CustomControls", custom_fields()),
            behaviour("StartingControls", {"ChangeButton": hud.GAME_UI, "ChangeClass": "CustomButton",
                                           "ChangeMethod": "onClick"}),
        ]),
        city.city(),
        levels_obj,
        barriers(),
        roadside(),
        the_bus,
        the_car,
        hud.canvas(),
    ]
    return {"scene": "Zorv City", "objects": objects}
