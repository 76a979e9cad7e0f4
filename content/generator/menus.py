"""The main menu and the loading screen."""
from sceneobj import animation, audio, behaviour, camera, handler, image, obj, rect
from settings import settings_button, settings_dialog
from ui import DARK_TEXT, dialog, full_screen, label, ui_button

MENU = "MenuController"
MENU2 = "MenuControler2"


def main_menu(settings):
    script = lambda method: handler(MENU, "MainMenuScript", method)
    canvas = obj("Canvas", [], [
        full_screen("Background", (0.3, 0.65, 0.9, 1)),
        label("Title", rect(0, 120, 1920, 160), "校车接送 School Run", 120),
        label("Subtitle", rect(0, 280, 1920, 60), "接上孩子，送到学校 — pick them up, get them to school", 40),
        ui_button("PlayButton", rect(760, 420, 400, 160), "开始 Play", [script("onPlay")],
                  clips=["PlayScaleAnim"], caption_size=56),
        # Each button runs one handler: the menu script's, whose play goes through the
        # loading screen and whose rate-us and more-apps only animate.
        ui_button("RateUsButton", rect(420, 880, 320, 110), "评价 Rate us",
                  [script("onRateus")], clips=["RateUsScale"]),
        ui_button("MoreAppsButton", rect(800, 880, 320, 110), "更多 More apps",
                  [script("onMoreApp")], clips=["MoreAppScale"]),
        ui_button("ExitButton", rect(1180, 880, 320, 110), "退出 Exit", [script("onExit")],
                  clips=["End"]),
        # The one quit dialog: Exit opens it through the menu script, the back key through
        # the second controller, whose dialog field points here too.
        dialog("ExitDialog", "退出游戏? Quit the game?", [
            ("Yes", "是 Yes", [script("Yes")]),
            ("No", "否 No", [script("No")]),
            ("Close", "关闭 Close", [script("Close_button")]),
        ], body="真的要离开吗？\nDo you really want to leave School Run?"),
        settings_button("SettingsButton", rect(1580, 40, 300, 100), "Canvas/SettingsButton",
                        "Canvas/Settings"),
        settings_dialog("Settings", "Canvas/SettingsButton"),
        full_screen("LoadImage", (0, 0, 0, 0.85), active=False,
                    children=[label("Text", rect(0, 500, 1920, 80), "加载中… Loading...", 56)]),
    ])
    # The dialogue's buttons carry their own little animations.
    for child in canvas["children"]:
        if child["name"] == "ExitDialog":
            for b in child["children"]:
                if b["name"] == "Yes":
                    b["components"].append(animation("ExitYesAnim"))
                if b["name"] == "No":
                    b["components"].append(animation("ExitNoAnim"))
    menu_fields = {
        "Rate_us": "Canvas/ExitDialog",
        "Load_Image": "Canvas/LoadImage",
        "Exit": "Canvas/ExitButton",
        "ExitNo": "Canvas/ExitDialog/No",
        "ExitYes": "Canvas/ExitDialog/Yes",
        "Rateus": "Canvas/RateUsButton",
        "Moreapp": "Canvas/MoreAppsButton",
        "PlayAnim": "Canvas/PlayButton",
        "buttonsound": "click",
        "MainCam": "Main Camera",
        "Pausesound": "pause",
    }
    second_fields = {"audio": "click", "Exit": "Canvas/ExitDialog"}
    second_fields.update(settings)
    return {"scene": "Main_Menu", "objects": [
        obj("Main Camera", [camera(main=True), audio("menu_music", loop=True, play_on_awake=True)],
            tag="MainCamera"),
        obj(MENU, [behaviour("MainMenuScript", menu_fields), audio()]),
        obj(MENU2, [behaviour("MainMenuControler", second_fields)]),
        # A developer's shortcut straight into the gameplay scene through the loading screen;
        # switched off in the shipped menu.
        obj("QuickStart", [behaviour("OnProgress")], active=False),
        canvas,
    ]}


def loading():
    canvas = obj("Canvas", [], [
        full_screen("Background", (0.12, 0.2, 0.35, 1)),
        label("Title", rect(0, 300, 1920, 120), "校车接送 School Run", 96),
        obj("ProgressBack", [image(rect(460, 620, 1000, 50), (0.2, 0.2, 0.25, 1))]),
        obj("ProgressBar", [image(rect(460, 620, 1000, 50), (0.98, 0.72, 0.15, 1), fill=0,
                                  fill_method="horizontal")]),
        label("LoadingText", rect(0, 700, 1920, 80), "0%", 48),
    ])
    return {"scene": "Loading", "objects": [
        obj("Main Camera", [camera(main=True), audio()], tag="MainCamera"),
        obj("Loader", [behaviour("AsyncLoadScene", {"loadingText": "Canvas/LoadingText",
                                                    "progressBar": "Canvas/ProgressBar"})]),
        canvas,
    ]}
