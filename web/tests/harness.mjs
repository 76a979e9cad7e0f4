// What every browser test shares: the built site served on 127.0.0.1 by a plain static
// server, Debian's chromium (found on PATH, or $CHROMIUM) driven by puppeteer-core, and the
// native schoolrun binary to compare against.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const site = path.resolve(process.env.SCHOOLRUN_WEB_SITE || path.join(root, "build-web/site"));
export const native = path.resolve(process.env.SCHOOLRUN_NATIVE || path.join(root, "build/app/schoolrun"));
// Pictures and traces the tests leave for a person to look at.
export const outDir = path.join(root, "build-web/test-output");
fs.mkdirSync(outDir, { recursive: true });

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (bash scripts/install-web-deps.sh installs Debian's; $CHROMIUM names another)");
}

// Serves the site on a free loopback port; resolves to { url, stop }.
export function serve() {
  if (!fs.existsSync(path.join(site, "index.html")))
    throw new Error(`${site} has no page: bash scripts/web.sh --build-only builds it`);
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site],
      { stdio: ["ignore", "pipe", "pipe"] });
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) resolve({ url: `http://127.0.0.1:${port[1]}/`, stop: () => server.kill() });
    });
    server.on("exit", (code) => reject(new Error(`the static server stopped (${code}): ${said}`)));
  });
}

export async function launch() {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"];
  // Chromium will not start as root with its sandbox; a player's browser keeps it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "schoolrun-chromium-")) });
}

// Opens the page and waits until the game (or the headless mode) is ready; page errors fail.
export async function open(browser, url, viewport = { width: 1280, height: 720 }) {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
  });
  page.problems = problems;
  await page.setViewport(viewport);
  await page.goto(url);
  await waitReady(page);
  return page;
}

export async function waitReady(page) {
  await page.waitForFunction(() => window.schoolrunPage &&
    (window.schoolrunPage.readyAt !== null || window.schoolrunPage.failure !== null), { timeout: 60000 });
}

export const state = (page) => page.evaluate(() => window.schoolrunPage.state());
export const message = (page) => page.evaluate(() => document.getElementById("message").textContent);

export async function waitForScene(page, scene, timeout = 20000) {
  await page.waitForFunction((s) => window.schoolrunPage.state().scene === s, { timeout }, scene);
}

// Where a UI object is on the canvas, in page pixels (the canvas fills the viewport).
export async function where(page, objectPath) {
  const rect = await page.evaluate((p) => JSON.parse(window.schoolrunPage.module().ccall(
    "schoolrun_where", "string", ["string"], [p])), objectPath);
  if (rect.x === undefined) throw new Error(`${objectPath} is not on the screen`);
  return { x: rect.x + rect.w / 2, y: rect.y + rect.h / 2 };
}

export async function dump(page, objectPath) {
  const line = await page.evaluate((p) => window.schoolrunPage.module().ccall("schoolrun_dump", "string", ["string"], [p]), objectPath);
  return JSON.parse(line);
}

// The native build's run of the same script: its standard output (trace and dumps).
export function nativeScript(scriptFile, events = "", extra = []) {
  const args = ["script", scriptFile, ...extra];
  if (events) args.push("--events", events);
  try {
    return { code: 0, out: execFileSync(native, args, { encoding: "utf8", maxBuffer: 1 << 30 }) };
  } catch (error) {
    if (error.status === undefined) throw error;
    return { code: error.status, out: error.stdout };
  }
}

// Lines that differ between two traces, at most `limit` of them, for a readable failure.
export function differences(a, b, limit = 10) {
  const x = a.split("\n"), y = b.split("\n");
  const out = [];
  for (let i = 0; i < Math.max(x.length, y.length) && out.length < limit; i++)
    if (x[i] !== y[i]) out.push(`line ${i + 1}:\n  native: ${x[i]}\n  page:   ${y[i]}`);
  return out;
}
