"""The gameplay scene's canvas: meters and gauges, driving controls, the objective message
boxes and the in-level dialogs."""
from levels import all_zone_paths
from sceneobj import (animation, audio, behaviour, button, handler, image, obj, rect, text)
from settings import settings_button, settings_dialog
from ui import BUTTON, BUTTON_GREY, DARK_TEXT as DARK, DIM, dialog, full_screen, label, ui_button

HUD_BACKING = (0.05, 0.07, 0.12, 0.72)

GAME_UI = "GameUI"          # carries PauseButton, HornButton, CustomButton and CustomControls
GAME_CONTROLLER = "GameController"

P = {  # paths the behaviours' fields point at
    "fuel": "Canvas/HUD/FuelGauge",
    "time_bar": "Canvas/HUD/TimeBar",
    "time_text": "Canvas/HUD/TimeText",
    "damage": "Canvas/HUD/DamageBar",
    "speed": "Canvas/HUD/SpeedText",
    "minimap": "Canvas/HUD/Minimap",
    "ui_hide": "Canvas/UI_Hide",
    "zone_strip": "Canvas/ZoneStrip",
    "meter": "Canvas/ZoneStrip/Strip/BoardingMeter",
    "petrol": "Canvas/PetrolFill",
    "fade": "Canvas/Fadein",
    "mask": "Canvas/Mask",
    "backdrop": "Canvas/Backdrop",
    "pause": "Canvas/PauseDialog",
    "complete": "Canvas/CompleteDialog",
    "fail": "Canvas/FailDialog",
    "dialogs": "Canvas/GameDialogs",
    "loading": "Canvas/LoadingImage",
    "steering_icon": "Canvas/HUD/ControlButton/SteeringIcon",
    "arrows_icon": "Canvas/HUD/ControlButton/ArrowsIcon",
    "tilt_icon": "Canvas/HUD/ControlButton/TiltIcon",
    "wheel": "Canvas/Controls/SteeringWheel",
    "left": "Canvas/Controls/LeftMove",
    "right": "Canvas/Controls/RightMove",
    "revive": "Canvas/ReviveOffer",
    "no_video": "Canvas/NoVideo",
    "settings": "Canvas/Settings",
}


# The objective's English, under the Chinese that the level manager types.
SOFT_WHITE = (0.85, 0.9, 1, 1)


def message_box(name, level_object):
    """The objective's message box of one level manager, with its own confirm button."""
    english = "Canvas/%s/Back/English" % name
    return obj(name, [audio()], [
        obj("Back", [image(rect(360, 220, 1200, 520), (0.1, 0.14, 0.25, 0.95), shape="round"),
                     animation("BackAnim")], [
            label("Heading", rect(360, 245, 1200, 70), "任务 Objective", 48),
            obj("Text", [text(rect(400, 320, 1120, 140), "", 44)]),
            obj("English", [text(rect(400, 465, 1120, 100), "", 34, SOFT_WHITE),
                            behaviour("ObjectiveLine", {"Line": english})]),
            ui_button("Ok", rect(810, 605, 300, 100), "好的 OK",
                      [handler(level_object, "LevelManage", "Message_ok")]),
        ]),
    ], active=False)


def hud():
    pb = lambda m: handler(GAME_UI, "PauseButton", m)
    bar = lambda name, y, colour, fill_method="horizontal": obj(name, [
        image(rect(40, y, 420, 30), colour, fill=1, fill_method=fill_method)])
    return obj("HUD", [], [
        # One dark backing under the gauges and their words, readable over any ground.
        obj("Backing", [image(rect(24, 24, 690, 214), HUD_BACKING, shape="round")]),
        obj("FuelBack", [image(rect(40, 40, 420, 30), (0.15, 0.15, 0.15, 0.8))]),
        obj("FuelGauge", [image(rect(40, 40, 420, 30), (1, 0.6, 0.1, 1), fill=1,
                                fill_method="horizontal"),
                          behaviour("Image_Timer", {"Fuel_Filler": P["fuel"]})]),
        label("FuelLabel", rect(470, 36, 160, 40), "燃油 Fuel", 30, align="left"),
        obj("TimeBack", [image(rect(40, 90, 420, 30), (0.15, 0.15, 0.15, 0.8))]),
        bar("TimeBar", 90, (0.3, 0.8, 1, 1)),
        obj("TimeText", [text(rect(470, 82, 220, 46), "00 : 00", 38, align="left")]),
        obj("DamageBack", [image(rect(40, 140, 420, 30), (0.15, 0.15, 0.15, 0.8))]),
        bar("DamageBar", 140, (0.9, 0.2, 0.2, 1)),
        label("DamageLabel", rect(470, 136, 220, 40), "车况 Damage", 30, align="left"),
        obj("SpeedText", [text(rect(40, 180, 420, 46), "0 公里/时 km/h", 38, align="left"),
                          behaviour("Speedometer", {"BigBus": "BigBus", "SmallCar": "SmallCar",
                                                    "Readout": P["speed"]})]),
        label("SpeedLabel", rect(470, 186, 220, 40), "车速 Speed", 30, align="left"),
        obj("Minimap", [{"type": "Minimap", "target": "BigBus", "rect": rect(1520, 40, 260, 260),
                         "view": 220},
                        behaviour("ChangeMap", {"bigCar": "BigBus", "smallCar": "SmallCar"})]),
        # The round buttons carry pictures, which read the same in both languages.
        ui_button("PauseButton", rect(1800, 40, 90, 90), "", [pb("Pause")], children=[
            obj("Icon", [image(rect(1815, 55, 60, 60), DARK, sprite="pause")])]),
        ui_button("HornButton", rect(1800, 160, 90, 90), "",
                  [handler(GAME_UI, "HornButton", "onClick")], children=[
            obj("Icon", [image(rect(1815, 175, 60, 60), DARK, sprite="horn")])]),
        ui_button("ControlButton", rect(1800, 280, 90, 90), "",
                  [handler(GAME_UI, "CustomButton", "onClick")], children=[
                      obj("SteeringIcon", [image(rect(1810, 290, 70, 70), (1, 1, 1, 1),
                                                 sprite="wheel")], active=False),
                      obj("ArrowsIcon", [image(rect(1810, 290, 70, 70), (1, 1, 1, 1),
                                               sprite="arrows")], active=False),
                      obj("TiltIcon", [image(rect(1810, 290, 70, 70), (1, 1, 1, 1),
                                             sprite="tilt")]),
                  ]),
    ])


def controls():
    """The vehicle package's on-screen driving controls; the window holds them down."""
    return obj("Controls", [{"type": "OnScreenControls", "scheme": 0}], [
        obj("LeftMove", [image(rect(60, 860, 170, 170), (1, 1, 1, 0.7), sprite="arrow_left",
                               shape="round")]),
        obj("RightMove", [image(rect(270, 860, 170, 170), (1, 1, 1, 0.7), sprite="arrow_right",
                                shape="round")]),
        # Always there: the wheel steers while the wheel scheme is chosen, the arrows otherwise.
        obj("SteeringWheel", [image(rect(110, 520, 300, 300), (1, 1, 1, 0.6), sprite="wheel",
                                    shape="round")]),
        obj("Accelerate", [image(rect(1700, 820, 170, 220), (0.3, 0.85, 0.3, 0.8),
                                 sprite="pedal")]),
        obj("Brake", [image(rect(1500, 880, 170, 160), (0.9, 0.3, 0.3, 0.8), sprite="pedal")]),
    ])


def level_dialogs():
    pb = lambda m: handler(GAME_UI, "PauseButton", m)
    return [
        full_screen("Backdrop", DIM, active=False),
        dialog("PauseDialog", "暂停 Paused", [
            ("Resume", "继续 Resume", [pb("Resume")]),
            ("Restart", "重来 Restart", [pb("Restart")]),
            ("MainMenu", "菜单 Menu", [pb("MainMenu")]),
        ], body="休息一下，孩子们会等你。\nTake a break; the children will wait.",
            clips=["ResumeDilougeAnim"],
            # The same switch as the HUD's scheme button: one cycle, whichever is pressed.
            extra_children=[ui_button("Controls", rect(650, 590, 300, 70), "操控 Controls",
                                      [handler(GAME_UI, "CustomButton", "onClick")],
                                      color=BUTTON_GREY, caption_size=30),
                            settings_button("Settings", rect(970, 590, 300, 70),
                                            P["pause"] + "/Settings", P["settings"],
                                            caption_size=30, color=BUTTON_GREY)]),
        dialog("CompleteDialog", "完成 Level complete!", [
            ("Next", "下一关 Next", [pb("Next")]),
            ("Restart", "重来 Restart", [pb("Restart")]),
            ("MainMenu", "菜单 Menu", [pb("MainMenu")]),
        ], body="大家都到了。\nEveryone got where they were going.",
            extra_components=[behaviour("LevelCompleteScript",
                                        {"RateUsDialig": P["dialogs"] + "/RateUs"})],
            extra_children=[obj("Result", [
                text(rect(600, 500, 720, 150), "", 30, SOFT_WHITE),
                behaviour("BestResult", {"TimeText": P["time_text"], "FuelGauge": P["fuel"],
                                         "Result": P["complete"] + "/Result"})])]),
        dialog("FailDialog", "失败 Level failed", [
            ("Restart", "重来 Restart", [pb("Restart")]),
            ("MainMenu", "菜单 Menu", [pb("MainMenu")]),
        ], body="时间或燃油用完了，再试一次！\nOut of time or out of fuel. Try again!"),
    ]


def game_controller_dialogs():
    """The second in-level controller's own dialogs, found by name under one container."""
    gc = lambda m: handler(GAME_CONTROLLER, "GameController", m)
    return obj("GameDialogs", [], [
        dialog("Pause", "暂停 Paused", [("Resume", "继续 Resume", [gc("OnResume")]),
                                      ("Restart", "重来 Restart", [gc("OnRestart")]),
                                      ("Home", "主页 Home", [gc("OnHome")])]),
        dialog("LevelFail", "车坏了 Too many bumps", [("Restart", "重来 Restart", [gc("OnRestart")]),
                                                 ("Home", "主页 Home", [gc("OnHome")])],
               body="车撞坏了，不能再开了。\nThe vehicle is too damaged to go on."),
        dialog("LeveFail", "失败 Level failed", [("Restart", "重来 Restart", [gc("OnRestart")]),
                                               ("Home", "主页 Home", [gc("OnHome")])]),
        dialog("LevelComplete", "完成 Level complete", [("Next", "下一关 Next", [gc("OnNext")]),
                                                      ("Home", "主页 Home", [gc("OnHome")])]),
        dialog("RateUs", "喜欢吗? Enjoying School Run?",
               [("Later", "以后 Later", [gc("OnRateUsDisable")])],
               r=rect(560, 300, 800, 420),
               body="有空请给我们评分。\nRate us on the store when you have a minute."),
    ])


def revive_offer():
    """The revive offer: a countdown ring whose emptying fails the level, and its no-video
    note. Both stay hidden unless the scene shows them."""
    ring = obj("Countdown", [image(rect(880, 420, 160, 160), (1, 0.8, 0.2, 1), fill=1,
                                   fill_method="radial", shape="round"),
                             {"type": "Animator", "parameters": {}},
                             behaviour("AnimFunc", {"NoVideoAvailableDialogue": P["no_video"],
                                                    "RewardedVideoDialogue": P["revive"]})])
    clock = obj("Clock", [text(rect(880, 600, 160, 60), "0:10", 40),
                          behaviour("TimeCounter", {"TimerText": P["revive"] + "/Clock",
                                                    "Minutes": 0, "Seconds": 10,
                                                    "TimesUpDialog": P["no_video"]})])
    return [
        dialog("ReviveOffer", "复活? Continue?", [
            ("NoThanks", "不用 No thanks", [handler(P["revive"] + "/Countdown", "AnimFunc",
                                                  "DialoguesOff")]),
        ], body="看视频继续开车。\nWatch a video to keep driving.", extra_children=[ring, clock]),
        dialog("NoVideo", "暂无视频 No video", [
            ("Ok", "好的 OK", [handler(P["revive"] + "/Countdown", "AnimFunc", "DialoguesOff")]),
        ], body="现在没有视频。\nNo video is available right now."),
    ]


CONTROLS_COVER = (0.05, 0.07, 0.12, 0.85)
STRIP_METER = rect(740, 112, 440, 30)


def zone_strip():
    """What the zone holding the vehicle is doing, at the top of the screen, clear of the HUD
    and of the view of the door."""
    strip = P["zone_strip"] + "/Strip"
    covers = [P["pause"], P["complete"], P["fail"], P["revive"], P["no_video"]] + [
        P["dialogs"] + "/" + d for d in ("Pause", "LevelFail", "LeveFail", "LevelComplete",
                                         "RateUs")]
    return obj("ZoneStrip", [behaviour("ZoneStrip", {
        "Zones": all_zone_paths(), "Strip": strip, "Caption": strip + "/Caption",
        "Meter": P["meter"], "Covers": covers})], [
        obj("Strip", [image(rect(720, 24, 480, 136), HUD_BACKING, shape="round")], [
            label("Caption", rect(720, 34, 480, 70), "", 40),
            obj("BoardingMeter", [image(STRIP_METER, (0.3, 0.9, 0.4, 1), fill=1,
                                        fill_method="horizontal")]),
        ], active=False),
    ])


def first_run_hint():
    """How to drive, over the first level a player drives, clear of the driving controls."""
    path = "Canvas/FirstRunHint"
    # Below the objective's message box, so that its OK button stays clear.
    return obj("FirstRunHint", [image(rect(480, 752, 960, 296), (0.1, 0.14, 0.25, 0.92), shape="round"),
                                behaviour("FirstRunHint", {"Line": path + "/Line"})], [
        label("Title", rect(480, 760, 960, 56), "怎么开车 How to drive", 36),
        obj("Line", [text(rect(510, 812, 900, 140), "", 26, SOFT_WHITE)]),
        ui_button("GotIt", rect(820, 958, 280, 76), "知道了 Got it",
                  [handler(path, "FirstRunHint", "Dismiss")], caption_size=32),
    ])


def canvas():
    return obj("Canvas", [], [
        hud(),
        controls(),
        # Covers the driving controls while a zone holds the vehicle or a dialog is up; the
        # middle stays open, where the children walk to and from the door.
        obj("UI_Hide", [image(rect(30, 500, 440, 560), CONTROLS_COVER, shape="round")], [
            obj("Right", [image(rect(1480, 800, 410, 260), CONTROLS_COVER, shape="round")]),
        ], active=False),
        zone_strip(),
        obj("PetrolFill", [image(STRIP_METER, (1, 0.6, 0.1, 1), fill=0,
                                 fill_method="horizontal")], active=False),
        full_screen("Mask", (0, 0, 0, 0.35), active=False),
        message_box("BusMessage", "BigBus/BusLevel"),
        message_box("CarMessage", "SmallCar/CarLevel"),
    ] + level_dialogs() + [game_controller_dialogs()] + revive_offer() + [
        first_run_hint(),
        settings_dialog("Settings", P["pause"] + "/Settings"),
        full_screen("Fadein", (0, 0, 0, 1), active=False, components=[animation("FadeIn")]),
        full_screen("LoadingImage", (0, 0, 0, 0.85), active=False,
                    children=[label("Text", rect(0, 500, 1920, 80), "加载中… Loading...", 56)]),
    ])
