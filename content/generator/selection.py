"""The four selection screens: one screen piece, configured per screen.

Each item is an image with a button that passes its number to the screen's select handler;
its child 0 is the lock overlay (on: locked), child 1 its caption.
"""
from sceneobj import animation, audio, behaviour, button, camera, handler, image, obj, rect, text
import tables
from levels import LEVELS
from ui import BUTTON, DARK_TEXT, PANEL, dialog, full_screen, label, ui_button

SCREEN_OBJECT = "Selection"
# Dark on the light item colours, so a locked item is told apart at a glance.
LOCK_COLOUR = (0.16, 0.18, 0.26, 1)


def selection_item(name, number, r, caption, class_name, select_method, color, icon):
    x, y, w, h = r
    return obj(name, [image(r, color, shape="round"),
                      button(handler(SCREEN_OBJECT, class_name, select_method, str(number)))],
               [obj("Lock", [image(rect(x + w - 84, y + 14, 64, 64), LOCK_COLOUR,
                                   sprite="lock")]),
                label("Caption", rect(x, y + h - 70, w, 60), caption, 32, DARK_TEXT),
                obj("Icon", [image(rect(x + w / 2 - 55, y + 20, 110, 100), (1, 1, 1, 0.9),
                                   sprite=icon)])])


def level_badge(item, level):
    """A level item's best result: three stars over the best time and fuel left."""
    x, y, w, h = item["components"][0]["rect"]
    path = "Canvas/Items/" + item["name"]
    stars = [obj("Star%d" % i, [image(rect(x + w / 2 - 75 + (i - 1) * 50, y + 28, 50, 50),
                                      (0.3, 0.3, 0.34, 0.45), sprite="star")])
             for i in (1, 2, 3)]
    item["children"].append(obj("Best", [
        text(rect(x + 10, y + 88, w - 20, 44), "", 26, DARK_TEXT),
        behaviour("BestBadge", {"Level": level.number, "TwoStars": level.stars[0],
                                "ThreeStars": level.stars[1], "Line": path + "/Best",
                                **{"Star%d" % i: path + "/Best/Star%d" % i for i in (1, 2, 3)}})],
        stars))
    # The stars stand where the item's picture was; its number is in the caption.
    item["children"] = [c for c in item["children"] if c["name"] != "Icon"]


# Items wider than tall, so they are drawn as rounded boxes whose captions keep clear of the
# corners (nearly square ones would be drawn as circles).
def item_row(names_and_captions, class_name, select_method, colors, icons, top=260, height=220):
    """Lays the items out in one row (two rows when there are more than four)."""
    n = len(names_and_captions)
    per_row = n if n <= 4 else (n + 1) // 2
    w = 280 if per_row <= 4 else 220
    gap = 40
    items = []
    for i, (name, caption) in enumerate(names_and_captions):
        row, col = divmod(i, per_row)
        count = min(per_row, n - row * per_row)
        left = (1920 - (count * w + (count - 1) * gap)) / 2
        r = rect(left + col * (w + gap), top + row * (height + 40), w, height)
        items.append(selection_item(name, i + 1, r, caption, class_name, select_method,
                                    colors[i % len(colors)], icons[i % len(icons)]))
    return items


def selection_scene(*, scene, title, class_name, select_method, item_field, items, colors, icons,
                    unlock_field, unlock_class, unlock_caption, extra_fields=None,
                    decorate=None):
    """A whole selection screen: camera, the screen behaviour and its canvas."""
    item_objects = item_row(items, class_name, select_method, colors, icons)
    if decorate:
        for i, item in enumerate(item_objects):
            decorate(item, i + 1)
    item_paths = ["Canvas/Items/" + o["name"] for o in item_objects]
    fields = {
        item_field: item_paths,
        unlock_field: "Canvas/UnlockButton",
        "Loading": "Canvas/Loading",
        "Back": "Canvas/BackButton",
        "butsound": "click",
        "novideoDialouge": "Canvas/NoVideo",
    }
    if extra_fields:
        fields.update(extra_fields(item_paths))
    canvas = obj("Canvas", [], [
        full_screen("Background", (0.18, 0.42, 0.62, 1)),
        label("Title", rect(0, 80, 1920, 120), title, 72),
        obj("Items", [], item_objects),
        ui_button("UnlockButton", rect(1380, 900, 460, 120), unlock_caption,
                  [handler("Canvas/UnlockButton", unlock_class, "ClickUnlockButton")],
                  extra=[behaviour(unlock_class)], caption_size=30),
        ui_button("BackButton", rect(80, 900, 240, 120), "返回 Back",
                  [handler(SCREEN_OBJECT, class_name, "onBack")], clips=["BackAnim"]),
        dialog("NoVideo", "暂无视频 No video", [("Ok", "好的 OK", [handler(SCREEN_OBJECT, class_name, "ok")])],
               body="现在没有视频，请稍后再试。\nNo video is available right now. Try again later."),
        full_screen("Loading", (0, 0, 0, 0.85), active=False,
                    children=[label("Text", rect(0, 500, 1920, 80), "加载中… Loading...", 56)]),
    ])
    return {"scene": scene, "objects": [
        obj("Main Camera", [camera(main=True), audio()], tag="MainCamera"),
        obj(SCREEN_OBJECT, [behaviour(class_name, fields)]),
        canvas,
    ]}


def level_selection():
    return selection_scene(
        scene="LevelSelection_sir", title="选择关卡 Choose a level", class_name="LevelSelection",
        select_method="OnLevelSelect", item_field="Level",
        items=[("Level%d" % l.number, "第%d关 Level %d" % (l.number, l.number)) for l in LEVELS],
        colors=[(0.98, 0.85, 0.35, 1)], icons=["star"], unlock_field="levelunlockButton",
        unlock_class="UnlockLevel", unlock_caption="看视频解锁 Unlock a level",
        extra_fields=lambda paths: {"locks": [p + "/Lock" for p in paths], "NormelImg": "lock"},
        decorate=lambda item, n: level_badge(item, LEVELS[n - 1]))


def car_selection():
    return selection_scene(
        scene="CarSelect", title="选择车辆 Choose a vehicle", class_name="CarSelection",
        select_method="OnCarSelect", item_field="Car",
        items=[(v["name"], v["caption"]) for v in tables.VEHICLES],
        colors=[tuple(v["item_color"]) for v in tables.VEHICLES],
        icons=[v["side"] for v in tables.VEHICLES], unlock_field="carunlockButton", unlock_class="UnlockCar", unlock_caption="看视频解锁 Unlock a vehicle",
        extra_fields=lambda paths: {"locks": [p + "/Lock" for p in paths]})


def sky_selection():
    return selection_scene(
        scene="SkySelect", title="选择天空 Choose the sky", class_name="SkySelection",
        select_method="OnSkySelect", item_field="Sky",
        items=[("Day", "白天 Day"), ("Evening", "傍晚 Evening")],
        colors=[(0.55, 0.78, 1, 1), (0.95, 0.55, 0.3, 1)], icons=["sun", "moon"],
        unlock_field="UnlockButton",
        unlock_class="UnlockSky", unlock_caption="看视频解锁 Unlock a sky")


def weather_selection():
    return selection_scene(
        scene="WeatherSelect", title="选择天气 Choose the weather", class_name="WeatherSelection",
        select_method="OnWeatherSelect", item_field="Weather",
        items=[("Dry", "晴天 Dry"), ("Rain", "雨天 Rain")],
        colors=[(0.95, 0.9, 0.5, 1), (0.5, 0.6, 0.75, 1)], icons=["sun", "rain"],
        unlock_field="UnlockButton",
        unlock_class="UnlockWeather", unlock_caption="看视频解锁 Unlock a weather")
