// The browser build's figures for BENCHMARKS.md, measured in Debian's headless chromium:
// the page ready to the main menu (first visit and offline-cached), the download, a level 4
// frame in the page (engine and drawing, 1280 x 720) against the native drawn frame, memory.
//   node web/bench.mjs        (after bash scripts/web.sh --build-only and bash bench/run.sh or
//                              bash scripts/test.sh, for the native sr_bench)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { launch, native, root, serve, site, state, waitReady, waitForScene, where } from "./tests/harness.mjs";

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.floor(values.length * p)];
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

const files = fs.readdirSync(site);
const raw = files.reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);
const gzip = files.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length, 0);
const brotli = files.reduce((sum, f) => sum + zlib.brotliCompressSync(fs.readFileSync(path.join(site, f))).length, 0);
console.log(`download: ${mb(raw)} as files, ${mb(gzip)} gzip -9, ${mb(brotli)} brotli`);
for (const f of files) console.log(`  ${f}: ${mb(fs.statSync(path.join(site, f)).size)}`);

const server = await serve();
const browser = await launch();

// Ready: from the start of navigation to the main menu's first frame, five times each on a
// fresh profile's first visit and on visits served by the offline worker.
const first = [], cached = [];
for (let i = 0; i < 5; i++) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  for (const into of [first, cached, cached]) {
    await page.goto(server.url);
    await waitReady(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    into.push(await page.evaluate(() => window.schoolrunPage.readyAt));
  }
  await context.close();
}
console.log(`page ready to the main menu: first visit ${median(first).toFixed(0)} ms, from the offline cache ${median(cached).toFixed(0)} ms (medians)`);

// Level 4, the bus driving: the store written by the native build, put where the page keeps it.
const storeFile = path.join(root, "build-web/bench-level4.db");
fs.rmSync(storeFile, { force: true });
for (const [key, value] of [["LevelNo", 4], ["CarNo", 7], ["UnlockLevels", 4], ["UnlockCars", 7]])
  execFileSync(native, ["store", "set", key, String(value), "--store", storeFile]);
for (const viewport of [{ width: 1280, height: 720 }, { width: 844, height: 390 }]) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(`${server.url}?no-offline`);
  await waitReady(page);
  await page.evaluate(async (bytes) => {
    const fs = window.schoolrunPage.module().FS;
    // The running page's own journal would be replayed over the new store: it goes too.
    for (const name of fs.readdir("/persist")) if (name.startsWith("progress.db")) fs.unlink(`/persist/${name}`);
    fs.writeFile("/persist/progress.db", new Uint8Array(bytes));
    await window.schoolrunPage.saveStore();
  }, [...fs.readFileSync(storeFile)]);
  await page.goto(`${server.url}?no-offline&scene=${encodeURIComponent("Zorv City")}`);
  await waitReady(page);
  await waitForScene(page, "Zorv City");
  await page.waitForFunction(() => {
    const line = window.schoolrunPage.module().ccall("schoolrun_dump", "string", ["string"], ["Canvas/Fadein"]);
    return line && !JSON.parse(line).active;
  }, { timeout: 20000 });
  const ok = await where(page, "Canvas/BusMessage/Back/Ok");
  await page.mouse.click(ok.x, ok.y);
  await page.waitForFunction(() => !JSON.parse(window.schoolrunPage.module().ccall("schoolrun_dump", "string",
    ["string"], ["Canvas/BusMessage"])).active, { timeout: 10000 });
  await page.keyboard.down("ArrowUp");
  await page.evaluate(() => window.schoolrunPage.module().ccall("schoolrun_take_frame_costs", "string", [], []));
  const startFrame = (await state(page)).frame;
  const started = Date.now();
  await page.waitForFunction((f) => window.schoolrunPage.state().frame >= f, { timeout: 60000 }, startFrame + 600);
  const seconds = (Date.now() - started) / 1000;
  const costs = JSON.parse(await page.evaluate(() => window.schoolrunPage.module().ccall("schoolrun_take_frame_costs", "string", [], [])));
  await page.keyboard.up("ArrowUp");
  const bus = JSON.parse(await page.evaluate(() => window.schoolrunPage.module().ccall("schoolrun_dump", "string", ["string"], ["BigBus"])));
  console.log(`level 4 in the page, bus driving (at ${JSON.stringify(bus.position)}): ${(600 / seconds).toFixed(1)} frames a second; ` +
    `a frame (engine + drawing, ${viewport.width}x${viewport.height}) median ${median(costs).toFixed(2)} ms, 95th percentile ${percentile(costs, 0.95).toFixed(2)} ms, ` +
    `longest ${Math.max(...costs).toFixed(2)} ms over ${costs.length} frames`);
  const memory = await page.evaluate(() => ({ wasm: window.schoolrunPage.module().HEAP8.buffer.byteLength }));
  const metrics = await page.metrics();
  console.log(`memory: wasm heap ${mb(memory.wasm)}, JavaScript heap used ${mb(metrics.JSHeapUsedSize)}`);
  await page.close();
}
await browser.close();
server.stop();

// The native drawn frame of the same level, measured right after on the same machine.
const nativeBench = path.join(path.dirname(native), "../bench/sr_bench");
if (fs.existsSync(nativeBench)) {
  const out = execFileSync(nativeBench, ["--benchmark_filter=DrawnFrame", "--benchmark_format=json"], { encoding: "utf8" });
  const result = JSON.parse(out).benchmarks.find((b) => b.aggregate_name === "median");
  console.log(`native drawn frame of level 4 (${path.relative(root, nativeBench)}, median): ${result.real_time.toFixed(2)} ${result.time_unit}`);
}
