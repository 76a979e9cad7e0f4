#!/usr/bin/env python3
"""Cuts the game's font down to the characters its texts use, so the page does not carry the
whole 5 MB font: every character of the content files and of the C++ sources (where the
front end's and the logic's own texts live), plus printable ASCII for whatever a player types
or a number shows.

    python3 web/make_font.py OUTPUT.ttf [FONT]
"""
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
# Tests, benchmarks and fuzzers show nothing to a player.
NOT_SHOWN = {"tests", "bench", "fuzz", "web", "docs", "scripts", "packaging"}


def text_files():
    yield from sorted((ROOT / "content").glob("**/*.json"))
    for folder in sorted(p for p in ROOT.iterdir() if p.is_dir()):
        if folder.name in NOT_SHOWN or folder.name.startswith((".", "build")):
            continue
        yield from sorted(folder.glob("**/*.cpp"))


def used_characters():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in text_files():
        chars.update(path.read_text(encoding="utf-8"))
    return "".join(sorted(c for c in chars if c.isprintable()))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    font = sys.argv[2] if len(sys.argv) == 3 else DEFAULT_FONT
    if not pathlib.Path(font).is_file():
        sys.exit(f"make_font: {font} is missing (Debian's fonts-wqy-microhei provides it)")
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as text:
        text.write(used_characters())
        text.flush()
        # The first face of the collection, the one SDL_ttf opens natively.
        subprocess.run(["pyftsubset", font, "--font-number=0", f"--text-file={text.name}",
                        f"--output-file={out}"], check=True)


if __name__ == "__main__":
    main()
