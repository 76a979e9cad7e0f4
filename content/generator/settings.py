"""The settings dialog shared by the main menu and the pause dialog, and the button that
opens it. Its captions are written by the SettingsPanel behaviour on the opening button."""
from sceneobj import behaviour, handler, image, obj, rect
from ui import BUTTON, PANEL, label, ui_button

ROWS = [("Music", "ToggleMusic"), ("Sounds", "ToggleSounds"), ("Camera", "ToggleCamera"),
        ("Controls", "NextControls"), ("Adverts", "ToggleAdverts")]


def settings_dialog(name, owner):
    """The dialog `name` at the canvas root; `owner` is the path of the object whose
    SettingsPanel runs it."""
    x, y, w, h = 360, 110, 1200, 860
    panel = lambda method: handler(owner, "SettingsPanel", method)
    kids = [label("Title", rect(x, y + 30, w, 80), "设置 Settings", 56)]
    for i, (row, method) in enumerate(ROWS):
        kids.append(ui_button(row, rect(x + 200, y + 140 + i * 110, w - 400, 90), "", [panel(method)],
                              caption_size=34))
    kids.append(ui_button("Close", rect(x + w / 2 - 150, y + h - 140, 300, 100), "关闭 Close",
                          [panel("Close")], caption_size=34))
    return obj(name, [image(rect(x, y, w, h), PANEL, shape="round")], kids, active=False)


def settings_panel(dialog_path):
    fields = {"Panel": dialog_path}
    fields.update({row + "Caption": "%s/%s/Caption" % (dialog_path, row) for row, _ in ROWS})
    return behaviour("SettingsPanel", fields)


def settings_button(name, r, owner_path, dialog_path, caption_size=34, color=BUTTON):
    return ui_button(name, r, "设置 Settings", [handler(owner_path, "SettingsPanel", "Open")],
                     extra=[settings_panel(dialog_path)], caption_size=caption_size, color=color)
