// The page runs the same game as the native build: the test suite's scenario scripts and the
// autoplay's routes give the same trace in the page as in `schoolrun script` and `schoolrun
// autoplay`, and the page draws a frame as the native offscreen renderer draws it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { differences, launch, native, nativeScript, open, outDir, root, serve } from "./harness.mjs";

let server, browser, page;

before(async () => {
  if (!fs.existsSync(native)) throw new Error(`${native} is missing: bash scripts/test.sh builds it`);
  server = await serve();
  browser = await launch();
  page = await open(browser, `${server.url}?headless`);
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const scripts = fs.readdirSync(path.join(root, "tests/autoplay/scripts")).filter((f) => f.endsWith(".script"))
  .map((f) => path.join(root, "tests/autoplay/scripts", f));

for (const file of scripts) {
  test(`${path.basename(file)} gives the native trace in the page`, async () => {
    const expected = nativeScript(file);
    const got = await page.evaluate((text) => window.schoolrunPage.runScript(text), fs.readFileSync(file, "utf8"));
    assert.equal(got.code, expected.code, got.err);
    assert.ok(expected.out.split("\n").length > 20, "the native trace is too short to compare");
    assert.deepEqual(differences(expected.out, got.out), []);
  });
}

// The routes: every level driven by the autoplay with several vehicles and paces. The page's
// physics parts from the native build's in the last bits of a float: Box2D and the engine call
// sin, cos and atan2, which Debian's glibc and emscripten's musl round differently for a few
// arguments. What the game does is the same frame for frame; what shows it are the walking
// children's positions and turns, which follow the vehicle's door: the same within a
// millimetre, and a turn of the walkers' 0.01 degree rule now and then on one side only. With
// the first taxi at pace 7 the difference grows into a level 4 drop zone entered one frame
// early; that route must still complete every level within a few frames of native.
const routes = [
  { levels: "1-8", vehicle: "bus", seed: 0, same: true },
  { levels: "1-8", vehicle: "bus", seed: 7, same: true },
  { levels: "1-8", vehicle: "car", seed: 0, same: true },
  { levels: "1-8", vehicle: "3", seed: 2, same: true },
  { levels: "1-8", vehicle: "car", seed: 7, same: false },
];
const walked = new Set(["position", "rotation"]);

// The traces' differences beyond the walkers' last bits, in words (empty: the same run).
function beyondLastBits(nativeTrace, pageTrace) {
  const parse = (text) => text.split("\n").filter(Boolean).map((line) => JSON.parse(line));
  const a = parse(nativeTrace), b = parse(pageTrace);
  const rest = (events) => events.filter((e) => !walked.has(e.event)).map((e) => JSON.stringify(e)).join("\n");
  const problems = differences(rest(a), rest(b), 5);
  const byKey = (events) => {
    const map = new Map();
    for (const e of events.filter((x) => walked.has(x.event))) map.set(`${e.frame} ${e.event} ${e.path}`, e);
    return map;
  };
  const x = byKey(a), y = byKey(b);
  let unmatched = 0;
  for (const [key, e] of x) {
    const f = y.get(key);
    if (!f) {
      unmatched++;
      continue;
    }
    for (const field of ["x", "y", "z", "w"])
      if (field in e && Math.abs(e[field] - f[field]) > 2e-3) problems.push(`${key}: ${field} ${e[field]} native, ${f[field]} page`);
  }
  for (const key of y.keys()) if (!x.has(key)) unmatched++;
  if (unmatched > 20) problems.push(`${unmatched} walker events on one side only`);
  return problems.slice(0, 10);
}

// The frames column of the autoplay's table, level by level.
const framesPerLevel = (table) => table.split("\n").filter((l) => /^\d\s/.test(l))
  .map((l) => ({ level: Number(l.split(/\s+/)[0]), result: l.split(/\s+/).at(-8), frames: Number(l.split(/\s+/).at(-5)) }));

for (const { levels, vehicle, seed, same } of routes) {
  test(`the autoplay of levels ${levels} (${vehicle}, pace ${seed}) gives ${same ? "the native run" : "the native results"} in the page`, async () => {
    const name = `autoplay-${levels}-${vehicle}-${seed}`;
    const traceFile = path.join(outDir, `${name}-native.jsonl`);
    let table = "";
    try {
      table = execFileSync(native, ["autoplay", "--levels", levels, "--vehicle", vehicle, "--seed", String(seed),
        "--trace", traceFile], { encoding: "utf8", maxBuffer: 1 << 28 });
    } catch (error) {
      assert.fail(`the native autoplay failed: ${error.stdout}${error.stderr}`);
    }
    const got = await page.evaluate((l, v, s) => window.schoolrunPage.autoplay(l, v, s), levels, vehicle, seed);
    fs.writeFileSync(path.join(outDir, `${name}-page.jsonl`), got.trace);
    assert.equal(got.code, 0, got.err);
    if (same) {
      assert.deepEqual(beyondLastBits(fs.readFileSync(traceFile, "utf8"), got.trace), []);
      assert.equal(got.out, table);
      return;
    }
    const mine = framesPerLevel(got.out), theirs = framesPerLevel(table);
    assert.equal(mine.length, theirs.length);
    for (const [i, row] of mine.entries()) {
      assert.equal(row.result, "completed", `level ${row.level}`);
      assert.ok(Math.abs(row.frames - theirs[i].frames) <= 6, `level ${row.level}: ${row.frames} frames, native ${theirs[i].frames}`);
    }
  });
}

test("the page draws a frame of level 4 as the native offscreen renderer does", async () => {
  const nativePicture = path.join(outDir, "level4_native.png");
  // The first-run hint is left out: its small text is all glyph edges, which is not what this compares.
  const script = (file) => `store LevelNo 4\nstore CarNo 7\nstore HintsSeen 1\nopen "Zorv City"\nframes 400\nscreenshot ${file}\n`;
  const scriptFile = path.join(outDir, "level4_picture.script");
  fs.writeFileSync(scriptFile, script(path.basename(nativePicture)));
  assert.equal(nativeScript(scriptFile, "scene", ["--output-dir", outDir]).code, 0);
  const got = await page.evaluate((text) => window.schoolrunPage.runScript(text, "scene"), script("level4.png"));
  assert.equal(got.code, 0, got.err);
  const pageUrl = await page.evaluate(() => window.schoolrunPage.pictures["level4.png"]);
  fs.writeFileSync(path.join(outDir, "level4_page.png"), Buffer.from(pageUrl.split(",")[1], "base64"));

  // Both pictures side by side in the page's own canvas: how many pixels differ, and by how much.
  const nativeUrl = `data:image/png;base64,${fs.readFileSync(nativePicture).toString("base64")}`;
  const compared = await page.evaluate(async (a, b) => {
    const load = (src) => new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = reject;
      image.src = src;
    });
    const pixels = async (src) => {
      const image = await load(src);
      const canvas = new OffscreenCanvas(image.width, image.height);
      canvas.getContext("2d").drawImage(image, 0, 0);
      return { w: image.width, h: image.height, data: canvas.getContext("2d").getImageData(0, 0, image.width, image.height).data };
    };
    const x = await pixels(a), y = await pixels(b);
    if (x.w !== y.w || x.h !== y.h) return { size: `${x.w}x${x.h} against ${y.w}x${y.h}` };
    let differing = 0, total = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
        Math.abs(x.data[i + 2] - y.data[i + 2]));
      if (d > 8) differing++;
      total += d;
    }
    return { size: "same", differing: differing / (x.w * x.h), mean: total / (x.w * x.h) };
  }, nativeUrl, pageUrl);
  fs.writeFileSync(path.join(outDir, "level4_compared.json"), JSON.stringify(compared));
  assert.equal(compared.size, "same");
  // Text is drawn from a cut-down font file: the same glyphs, so the pictures agree all but
  // everywhere; the bound leaves room for antialiasing at glyph edges only.
  assert.ok(compared.differing < 0.001, `${(compared.differing * 100).toFixed(3)}% of the pixels differ`);
});
