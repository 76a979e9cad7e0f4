#!/usr/bin/env python3
"""Plants one-line faults in the game logic, one at a time, and prints those no test caught.

Run through scripts/planted_faults.sh; see tests/README.md. The faults are planted in a mirror
of the source tree under build-faults/, built in build-faults/build, so the developer's tree and
normal builds are never touched; each planted file is restored before the next fault, also on
Ctrl-C or a failed build.
"""
import argparse
import fcntl
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
WORK = ROOT / "build-faults"
MIRROR = WORK / "source"
BUILD = WORK / "build"
LOGIC_FOLDERS = ["missions", "level_flow", "menus", "scene_setup", "ads"]
KINDS = ["comparison", "constant", "drop", "swap", "delay", "text"]


@dataclass
class Fault:
    path: str  # relative to the tree
    line: int  # 1-based; for a swap, the first of the two lines
    column: int  # 1-based, where the change is
    kind: str
    was: str
    now: str
    new_lines: list  # what replaces the `span` lines from `line` on
    span: int


# --- finding the faults ---------------------------------------------------------------

STRING = re.compile(r'"(?:[^"\\]|\\.)*"')
COMPARISONS = [(" == ", " != "), (" != ", " == "), (" <= ", " > "), (" >= ", " < "), (" < ", " >= "), (" > ", " <= ")]
NUMBER = re.compile(r"(?<![\w.])(-?\d+\.\d+f?|-?\d+)(?![\w.])")
DELAY_CALL = re.compile(r"\b(invoke|invoke_repeating|wait_seconds|wait_real_seconds)\(")
DECLARATION = re.compile(r"^(static |constexpr |const |inline )*[A-Za-z_][\w:<>*&, ]*[\s*&]+[A-Za-z_]\w*\s*(=|;|\{|\()")
NOT_A_STATEMENT = re.compile(r"^(return\b|break\b|continue\b|case\b|default\b|using\b|namespace\b|template\b|class\b|"
                             r"struct\b|enum\b|friend\b|public:|private:|protected:|co_return\b|[}{#/.])")


def code_part(line):
    """The line without its comment; strings are kept."""
    out, i, in_string = [], 0, False
    while i < len(line):
        c = line[i]
        if in_string:
            out.append(c)
            if c == "\\" and i + 1 < len(line):
                out.append(line[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif line.startswith("//", i):
            break
        else:
            out.append(c)
        i += 1
    return "".join(out).rstrip()


def outside_strings(code):
    """Spans of the code outside string literals."""
    spans, pos = [], 0
    for m in STRING.finditer(code):
        spans.append((pos, m.start()))
        pos = m.end()
    spans.append((pos, len(code)))
    return spans


def in_code(code, start, end):
    return any(a <= start and end <= b for a, b in outside_strings(code))


def statement(lines, i):
    """Whether line i is a whole statement that can be dropped or swapped."""
    code = code_part(lines[i]).strip()
    if not code.endswith(";") or NOT_A_STATEMENT.match(code) or DECLARATION.match(code):
        return False
    previous = code_part(lines[i - 1]).strip() if i > 0 else "{"
    # A continuation of the line above is not a statement of its own.
    return previous.endswith((";", "{", "}", ":")) or previous == ""


def bump_number(token):
    if "." in token:
        if token.startswith("-"):
            return "-" + bump_number(token[1:]) if token.strip("-0.f") else "0.0f"
        digits = token.rstrip("f")
        suffix = token[len(digits):]
        whole, frac = digits.split(".")
        last = int(frac[-1])
        frac = frac[:-1] + str((last + 1) % 10)
        return whole + "." + frac + suffix
    return str(int(token) + 1)


def changed_text(literal):
    body = literal[1:-1]
    if not body or "\\" in body:
        return None
    if "，" in body:
        return '"' + body.replace("，", ",", 1) + '"'
    last = body[-1]
    if last.isascii():
        replacement = last.swapcase() if last.isalpha() else ("x" if last != "x" else "y")
        return '"' + body[:-1] + replacement + '"'
    return '"' + body[:-1] + '"'


def last_argument(code, open_paren):
    """The span of the last argument of the call whose '(' is at open_paren, or None."""
    depth, start, i = 0, open_paren + 1, open_paren
    while i < len(code):
        c = code[i]
        if c == '"':
            m = STRING.match(code, i)
            i = m.end() if m else i + 1
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                return (start, i) if code[start:i].strip() else None
        elif c == "," and depth == 1:
            start = i + 1
        i += 1
    return None


def faults_of_file(rel, text):
    lines = text.split("\n")
    found = []
    in_describe = False
    for i, raw in enumerate(lines):
        code = code_part(raw)
        stripped = code.strip()
        if raw.lstrip().startswith("::describe(") or re.search(r"\bdescribe\(Describe<", raw):
            in_describe = True
        if in_describe:
            # The reflection table: the scene check reads it; faults there fail loudly at load.
            if raw.startswith("}"):
                in_describe = False
            continue
        if not stripped or stripped.startswith("#") or stripped.startswith("//"):
            continue
        indent = raw[: len(raw) - len(raw.lstrip())]

        def add(kind, new_line, was, now):
            column = next((k for k, (a, b) in enumerate(zip(raw, new_line)) if a != b), 0) + 1
            found.append(Fault(rel, i + 1, column, kind, was, now, [new_line], 1))

        for a, b in COMPARISONS:
            pos = code.find(a)
            while pos >= 0:
                if in_code(code, pos, pos + len(a)) and "<<" not in code and ">>" not in code[pos - 1:pos + 3]:
                    add("comparison", raw[:pos] + b + raw[pos + len(a):], a.strip(), b.strip())
                pos = code.find(a, pos + 1)
        for m in re.finditer(r"\((!)(?!=)", code):
            if in_code(code, m.start(), m.end()):
                add("comparison", raw[: m.start(1)] + raw[m.end(1):], "!", "(no !)")
        for m in re.finditer(r"\btrue\b|\bfalse\b", code):
            if in_code(code, m.start(), m.end()):
                other = "false" if m.group() == "true" else "true"
                add("constant", raw[: m.start()] + other + raw[m.end():], m.group(), other)
        delay = DELAY_CALL.search(code)
        delay_span = last_argument(code, delay.end() - 1) if delay else None
        for m in NUMBER.finditer(code):
            if not in_code(code, m.start(), m.end()) or "[" in code[max(0, m.start() - 1):m.start()]:
                continue
            if delay_span and delay_span[0] <= m.start() < delay_span[1]:
                continue  # a delay; changed as one below
            now = bump_number(m.group())
            add("constant", raw[: m.start()] + now + raw[m.end():], m.group(), now)
        if delay_span:
            a, b = delay_span
            was = code[a:b].strip()
            now = "1.0f" if re.fullmatch(r"0(\.0*)?f?", was) else "0.0f"
            add("delay", raw[:a] + (" " if code[a] == " " else "") + now + raw[b:], was, now)
        for m in STRING.finditer(code):
            if stripped.startswith("#include") or code[max(0, m.start() - 1)] == "R":
                continue
            now = changed_text(m.group())
            if now:
                add("text", raw[: m.start()] + now + raw[m.end():], m.group(), now)
        if statement(lines, i):
            found.append(Fault(rel, i + 1, len(indent) + 1, "drop", stripped, "(dropped)", [], 1))
            j = i + 1
            if j < len(lines) and statement(lines, j):
                other_indent = lines[j][: len(lines[j]) - len(lines[j].lstrip())]
                other = code_part(lines[j]).strip()
                # The order of registrations by name changes nothing; those swaps would only cost time.
                registrations = stripped.startswith("registry.") and other.startswith("registry.")
                if other_indent == indent and other != stripped and not registrations:
                    found.append(Fault(rel, i + 1, len(indent) + 1, "swap", stripped, code_part(lines[j]).strip(),
                                       [lines[j], raw], 2))
    return found


def logic_files(target):
    path = (ROOT / target).resolve()
    if path.is_file():
        return [path.relative_to(ROOT)]
    if not path.is_dir():
        sys.exit(f"planted_faults: no folder or file {target}")
    return sorted(p.relative_to(ROOT) for p in path.iterdir() if p.suffix in (".cpp", ".h"))


def choose(faults, limit, seed):
    """Up to `limit` faults, spread over the kinds and then over the lines."""
    if limit <= 0 or len(faults) <= limit:
        return faults
    rng = random.Random(seed)
    by_kind = {k: [f for f in faults if f.kind == k] for k in KINDS}
    for group in by_kind.values():
        rng.shuffle(group)
    chosen = []
    while len(chosen) < limit and any(by_kind.values()):
        for kind in KINDS:
            if by_kind[kind] and len(chosen) < limit:
                chosen.append(by_kind[kind].pop())
    return sorted(chosen, key=lambda f: (f.path, f.line, f.kind))


# --- the mirror and its build ------------------------------------------------------------

def tree_files():
    listed = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "-z"], cwd=ROOT,
                            check=True, capture_output=True).stdout.decode().split("\0")
    return [f for f in listed if f and (ROOT / f).is_file()]


def sync_mirror():
    """Makes the mirror equal to the tree; only files that differ are written (so only they rebuild)."""
    files = tree_files()
    wanted = set(files)
    for rel in files:
        source, copy = ROOT / rel, MIRROR / rel
        data = source.read_bytes()
        if not copy.is_file() or copy.read_bytes() != data:
            copy.parent.mkdir(parents=True, exist_ok=True)
            copy.write_bytes(data)
            shutil.copymode(source, copy)
    for path in sorted(MIRROR.rglob("*"), reverse=True):
        rel = path.relative_to(MIRROR).as_posix()
        if path.is_file() and rel not in wanted:
            path.unlink()


def configure():
    if (BUILD / "build.ninja").is_file():
        return
    subprocess.run(["cmake", "-S", str(MIRROR), "-B", str(BUILD), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1", "-DSCHOOLRUN_WINDOW=OFF", "-DSCHOOLRUN_BENCHMARKS=OFF"],
                   check=True, stdout=subprocess.DEVNULL)


def build(programs, jobs):
    targets = [t for p in programs for t in ("--target", p)]
    done = subprocess.run(["cmake", "--build", str(BUILD), "-j", str(jobs), *targets], capture_output=True, text=True)
    return done.returncode == 0, done.stdout + done.stderr


def run_tests(programs, timeout):
    """True when every program passed."""
    for program in programs:
        try:
            done = subprocess.run([str(BUILD / "tests" / program), "--gtest_brief=1", "--gtest_fail_fast"],
                                  capture_output=True, timeout=timeout,
                                  env={**os.environ, "SCHOOLRUN_SOURCE_DIR": str(MIRROR)})
        except subprocess.TimeoutExpired:
            return False  # a fault that makes a test hang is caught
        if done.returncode != 0:
            return False
    return True


# --- planting ------------------------------------------------------------------------------

class Planted:
    """Plants a fault into the mirror and puts the file back on exit, whatever happens."""

    def __init__(self, fault):
        self.fault = fault
        self.path = MIRROR / fault.path
        self.original = None

    def __enter__(self):
        self.original = self.path.read_bytes()
        lines = self.original.decode().split("\n")
        start = self.fault.line - 1
        lines[start:start + self.fault.span] = self.fault.new_lines
        self.path.write_bytes("\n".join(lines).encode())
        return self

    def __exit__(self, *exc):
        self.path.write_bytes(self.original)
        return False


def stop_on_signal(signum, frame):
    raise KeyboardInterrupt


def main():
    parser = argparse.ArgumentParser(prog="planted_faults.sh", description=__doc__.split("\n")[0])
    parser.add_argument("target", nargs="?", help="a logic folder or one of its files (default: every logic folder)")
    parser.add_argument("--max", type=int, default=40, help="faults to plant per folder (0: every one found)")
    parser.add_argument("--seed", type=int, default=1, help="which sample of the faults to plant")
    parser.add_argument("--kind", choices=KINDS, action="append", help="plant only faults of this kind")
    parser.add_argument("--tests", help="test programs to run, comma-separated (default: the folder's own)")
    parser.add_argument("--list", action="store_true", help="list the chosen faults and plant none")
    parser.add_argument("-j", "--jobs", type=int, default=4, help="build jobs (default 4)")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, stop_on_signal)

    targets = [args.target] if args.target else LOGIC_FOLDERS
    plan = []
    for target in targets:
        faults = []
        for rel in logic_files(target):
            faults += faults_of_file(rel.as_posix(), (ROOT / rel).read_text())
        if args.kind:
            faults = [f for f in faults if f.kind in args.kind]
        folder = Path(target).parts[0]
        programs = args.tests.split(",") if args.tests else [f"sr_{folder}_tests"]
        plan.append((target, choose(faults, args.max, args.seed), programs))
    if args.list:
        for target, faults, _ in plan:
            for f in faults:
                print(f"{f.path}:{f.line}:{f.column}: {f.kind}: {f.was} -> {f.now}")
        return 0

    WORK.mkdir(exist_ok=True)
    # Two runs would plant into the same mirror; the second waits for nobody and stops.
    lock = open(WORK / "lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        sys.exit("planted_faults: another run is using build-faults/; wait for it to end")
    sync_mirror()
    configure()
    survivors = []
    try:
        for target, faults, programs in plan:
            ok, log = build(programs, args.jobs)
            if not ok:
                sys.exit(f"planted_faults: the tree does not build as it is:\n{log}")
            started = time.monotonic()
            if not run_tests(programs, timeout=600):
                sys.exit(f"planted_faults: {', '.join(programs)} fail without any fault; fix them first")
            timeout = max(20.0, 10 * (time.monotonic() - started))
            print(f"{target}: planting {len(faults)} faults, running {', '.join(programs)}", flush=True)
            for n, fault in enumerate(faults, 1):
                with Planted(fault):
                    built, _ = build(programs, args.jobs)
                    survived = built and run_tests(programs, timeout)
                status = "survived" if survived else ("caught" if built else "does not build")
                print(f"  [{n}/{len(faults)}] {fault.path}:{fault.line} {fault.kind}: {status}", flush=True)
                if survived:
                    survivors.append(fault)
    except KeyboardInterrupt:
        print("planted_faults: stopped; the planted file is restored", file=sys.stderr)
        return 130
    finally:
        # The mirror equals the tree again, also after an interrupted plant.
        sync_mirror()
    print(f"\nfaults no test caught: {len(survivors)}")
    for f in survivors:
        print(f"{f.path}:{f.line}:{f.column}: {f.kind}: {f.was} -> {f.now}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
