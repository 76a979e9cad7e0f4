// The page as a player meets it: it loads and draws the main menu; on a phone-sized touch
// screen taps lead through the selection screens into level 1, where the pedals and the
// arrows drive; progress survives a reload; a damaged stored blob is refused and kept.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { dump, launch, message, open, outDir, serve, state, waitForScene, waitReady, where } from "./harness.mjs";

const phone = { width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 2 };
let server, browser;

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// The colour of a page pixel, read from the game's canvas.
function pixel(page, x, y) {
  return page.evaluate((px, py) => {
    const canvas = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    copy.getContext("2d").drawImage(canvas, 0, 0);
    const scale = canvas.width / canvas.clientWidth;
    return Array.from(copy.getContext("2d").getImageData(Math.round(px * scale), Math.round(py * scale), 1, 1).data);
  }, x, y);
}

async function tap(page, objectPath) {
  const at = await where(page, objectPath);
  await page.touchscreen.tap(at.x, at.y);
}

async function frames(page, count) {
  const start = (await state(page)).frame;
  await page.waitForFunction((f) => window.schoolrunPage.state().frame >= f, { timeout: 20000 }, start + count);
}

// Every screen and the pause dialog open with an interstitial advert: the player closes it
// with its button.
async function closeInterstitial(page) {
  await frames(page, 3);
  if ((await state(page)).advert === "interstitial") {
    await tap(page, "advert/close");
    await page.waitForFunction(() => window.schoolrunPage.state().advert === "", { timeout: 5000 });
  }
}

async function arrive(page, scene) {
  await waitForScene(page, scene);
  await closeInterstitial(page);
}

async function toLevelSelection(page) {
  await arrive(page, "Main_Menu");
  await tap(page, "Canvas/PlayButton");
  await arrive(page, "LevelSelection_sir");
}

test("the page loads and draws the main menu at 60 frames a second", async () => {
  const page = await open(browser, server.url);
  assert.equal(page.problems.length, 0, page.problems.join("\n"));
  await waitForScene(page, "Main_Menu");
  const first = await state(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const second = await state(page);
  // Animation frames drive the game: about 60 in a second (headless chromium keeps 60 Hz).
  const perSecond = second.frame - first.frame;
  assert.ok(perSecond >= 45 && perSecond <= 62, `${perSecond} frames in a second`);
  const play = await where(page, "Canvas/PlayButton");
  const [r, g, b] = await pixel(page, play.x - 60, play.y);
  // The yellow of the Play button, on the menu's blue.
  assert.ok(r > 150 && g > 100 && b < 80, `the Play button is ${r},${g},${b}`);
  const [br, bg, bb] = await pixel(page, 40, 360);
  assert.ok(bb > 180 && br < 120, `the menu's background is ${br},${bg},${bb}`);
  await page.screenshot({ path: `${outDir}/main_menu.png` });
  await page.close();
});

test("on a phone, taps go through the selection screens into level 1 and the pedals drive", async () => {
  const page = await open(browser, server.url, phone);
  await toLevelSelection(page);
  for (const [item, next] of [["Canvas/Items/Level1", "CarSelect"], ["Canvas/Items/Taxi1", "SkySelect"],
    ["Canvas/Items/Day", "WeatherSelect"], ["Canvas/Items/Dry", "Zorv City"]]) {
    await tap(page, item);
    await arrive(page, next);
  }
  await page.screenshot({ path: `${outDir}/phone_level1_start.png` });
  // The level opens with its objective behind a fade that takes the taps; once the fade is
  // over the player acknowledges the objective.
  await page.waitForFunction(() => {
    const line = window.schoolrunPage.module().ccall("schoolrun_dump", "string", ["string"], ["Canvas/Fadein"]);
    return line && !JSON.parse(line).active;
  }, { timeout: 20000 });
  await tap(page, "Canvas/CarMessage/Back/Ok");
  await page.waitForFunction(() => {
    const line = window.schoolrunPage.module().ccall("schoolrun_dump", "string", ["string"], ["Canvas/CarMessage"]);
    return line && !JSON.parse(line).active;
  }, { timeout: 10000 });
  const start = await dump(page, "SmallCar");

  // One finger holds the throttle pedal while the other holds the left arrow.
  const pedal = await where(page, "Canvas/Controls/Accelerate");
  const left = await where(page, "Canvas/Controls/LeftMove");
  const throttle = await page.touchscreen.touchStart(pedal.x, pedal.y);
  await frames(page, 60);
  const straight = await dump(page, "SmallCar");
  const steer = await page.touchscreen.touchStart(left.x, left.y);
  await frames(page, 45);
  await page.screenshot({ path: `${outDir}/phone_level1_driving.png` });
  await steer.end();
  const turned = await dump(page, "SmallCar");
  await throttle.end();

  const moved = Math.hypot(straight.position[0] - start.position[0], straight.position[2] - start.position[2]);
  assert.ok(moved > 1, `the throttle moved the car ${moved} m`);
  const yaw = Math.abs(turned.yaw - straight.yaw);
  assert.ok(yaw > 5 && yaw < 355, `the left arrow turned the car ${yaw} degrees while the throttle was held`);

  // The tilt scheme, chosen on the pause dialog, steers with the phone's roll: held sideways
  // (the landscape screen turned 90 degrees), that is the sensor's beta; 30 degrees is full lock.
  await tap(page, "Canvas/HUD/PauseButton");
  await page.waitForFunction(() => JSON.parse(window.schoolrunPage.module().ccall("schoolrun_dump", "string",
    ["string"], ["Canvas/PauseDialog"])).active, { timeout: 5000 });
  await closeInterstitial(page);
  await frames(page, 30);
  await tap(page, "Canvas/PauseDialog/Controls");
  await frames(page, 2);
  assert.equal((await state(page)).scheme, 1);
  await tap(page, "Canvas/PauseDialog/Resume");
  await frames(page, 2);
  const angle = await page.evaluate(() => screen.orientation.angle);
  assert.equal(angle, 90);
  for (const [beta, tilt] of [[15, 0.5], [-45, -1], [0, 0]]) {
    await page.evaluate((b) => window.dispatchEvent(new DeviceOrientationEvent("deviceorientation",
      { alpha: 0, beta: b, gamma: 3 })), beta);
    await frames(page, 2);
    assert.ok(Math.abs((await state(page)).tilt - tilt) < 1e-6, `beta ${beta} tilts ${(await state(page)).tilt}`);
  }
  assert.equal(page.problems.length, 0, page.problems.join("\n"));
  await page.close();
});

test("a hidden page runs no frames and picks up where it was when shown again", async () => {
  const page = await open(browser, server.url);
  await waitForScene(page, "Main_Menu");
  await frames(page, 10);
  // Another tab in front hides this one, as switching apps on a phone does.
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, { timeout: 5000 });
  const hidden = (await state(page)).frame;
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.ok((await state(page)).frame - hidden <= 1, "frames ran while the page was hidden");
  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden, { timeout: 5000 });
  await frames(page, 30);
  await other.close();
  await page.close();
});

test("a level opened with a watched video stays open after a reload", async () => {
  const page = await open(browser, server.url, phone);
  await toLevelSelection(page);
  assert.equal((await dump(page, "Canvas/Items/Level2/Lock")).active, true);
  await tap(page, "Canvas/UnlockButton");
  // The rewarded video plays out in the page (5 s), then the screen reloads with level 2 open.
  await page.waitForFunction(() => window.schoolrunPage.state().store.UnlockLevels === 2, { timeout: 20000 });
  await page.evaluate(() => window.schoolrunPage.saved());
  await page.reload();
  await waitReady(page);
  assert.equal((await state(page)).store.UnlockLevels, 2);
  await toLevelSelection(page);
  assert.equal((await dump(page, "Canvas/Items/Level2/Lock")).active, false);
  await page.close();
});

test("a stored blob that is not the game's store is refused with a message and left as it is", async () => {
  const page = await open(browser, server.url);
  const foreign = "this is some other page's data, not a progress store";
  await page.evaluate(async (text) => {
    const fs = window.schoolrunPage.module().FS;
    fs.writeFile("/persist/progress.db", text);
    await window.schoolrunPage.saveStore();
  }, foreign);
  await page.reload();
  await waitReady(page);
  const said = await message(page);
  assert.match(said, /progress store \/persist\/progress\.db: is not a progress store of this game/);
  assert.equal((await state(page)).running, false);
  const kept = await page.evaluate(() => window.schoolrunPage.module().FS.readFile("/persist/progress.db", { encoding: "utf8" }));
  assert.equal(kept, foreign);
  await page.close();
});

test("once visited, the page plays offline from its worker's cache, and names its manifest", async () => {
  const own = await serve();
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(own.url);
  await waitReady(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const manifest = await page.evaluate(async () => (await fetch(document.querySelector("link[rel=manifest]").href)).json());
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "landscape");
  own.stop();
  await new Promise((resolve) => setTimeout(resolve, 200));
  await page.reload();
  await waitReady(page);
  assert.equal(await page.evaluate(() => window.schoolrunPage.failure), null);
  await waitForScene(page, "Main_Menu");
  await context.close();
});
