"""UI pieces shared by every screen: panels, labels, buttons and dialogs with their buttons.

Rects are in the 1920 x 1080 reference screen, pixels from the top-left.
"""
from sceneobj import animation, button, image, obj, rect, text

WHITE = (1, 1, 1, 1)
DIM = (0, 0, 0, 0.6)
PANEL = (0.13, 0.17, 0.28, 0.95)
BUTTON = (0.98, 0.72, 0.15, 1)
BUTTON_GREY = (0.55, 0.6, 0.7, 1)
DARK_TEXT = (0.1, 0.1, 0.15, 1)
DIALOG_CAPTION = 34      # "继续 Resume" on one line with room to spare in a dialog's button


def full_screen(name, color=DIM, active=True, children=(), components=()):
    return obj(name, [image(rect(0, 0, 1920, 1080), color)] + list(components), children,
               active=active)


def label(name, r, value, size=36, color=WHITE, align="center"):
    return obj(name, [text(r, value, size, color, align)])


def ui_button(name, r, caption, handlers, color=BUTTON, clips=(), extra=(), active=True,
              caption_size=40, children=()):
    """A tappable box with its caption; `clips` gives it an animation player."""
    comps = [image(r, color, shape="round"), button(*handlers)]
    if clips:
        comps.append(animation(*clips))
    comps += list(extra)
    kids = [label("Caption", r, caption, caption_size, DARK_TEXT)] + list(children)
    return obj(name, comps, kids, active=active)


def dialog(name, title, buttons, *, active=False, r=rect(560, 240, 800, 600), body=None,
           clips=(), extra_children=(), extra_components=()):
    """A centred panel with a title, an optional line of body text and a row of buttons.

    `buttons` is a list of (object name, caption, [handlers]).
    """
    x, y, w, h = r
    comps = [image(r, PANEL, shape="round")]
    if clips:
        comps.append(animation(*clips))
    comps += list(extra_components)
    kids = [label("Title", rect(x, y + 40, w, 80), title, 56)]
    if body:
        kids.append(label("Body", rect(x + 40, y + 140, w - 80, 160), body, 34))
    n = len(buttons)
    bw, gap = (240 if n > 2 else 300), 20
    total = n * bw + (n - 1) * gap
    bx = x + (w - total) / 2
    for i, (bname, caption, handlers) in enumerate(buttons):
        kids.append(ui_button(bname, rect(bx + i * (bw + gap), y + h - 160, bw, 100), caption,
                              handlers, caption_size=DIALOG_CAPTION))
    kids += list(extra_children)
    return obj(name, comps, kids, active=active)
