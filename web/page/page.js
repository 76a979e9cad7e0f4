// The page around the game: starts the wasm module, fits it to a phone (full screen and
// landscape on the first tap, no scrolling or zooming), reads the phone's tilt, keeps the
// progress store in IndexedDB, pauses while the page is hidden, and offers a headless mode
// (?headless, ?script=TEXT) that runs scenario scripts and autoplay and hands the trace back.
// ?scene=NAME starts in another scene and ?frames=N stops after N frames, as `schoolrun play`.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const headless = params.has("headless") || params.has("script");
  const message = () => document.getElementById("message");
  let module = null;
  let readyResolve;
  const readyPromise = new Promise((resolve) => (readyResolve = resolve));
  let saving = null;
  let saveAgain = false;

  const page = {
    // Which run this is, for the tests.
    headless,
    pictures: {},
    readyAt: null,
    // The reason the game could not start, when it could not.
    failure: null,
    started: performance.now(),
    whenReady: () => readyPromise,

    // Called by the module once main has run.
    ready() {
      readyResolve();
    },
    failed(text) {
      page.failure = text;
      message().textContent = text;
      console.error(text);
    },
    ended() {
      message().textContent = "再见 · The game is over. Reload the page to play again.";
    },
    // Writes the store's folder back to IndexedDB; writes that come while one is on its way
    // are gathered into one more.
    saveStore() {
      if (saving) {
        saveAgain = true;
        return saving;
      }
      saving = new Promise((resolve) => {
        module.FS.syncfs(false, (error) => {
          if (error) page.failed("进度未保存 · The progress could not be saved: " + error);
          resolve();
        });
      }).then(() => {
        saving = null;
        if (saveAgain) {
          saveAgain = false;
          return page.saveStore();
        }
      });
      return saving;
    },
    // Settles once every store write so far is in IndexedDB.
    saved() {
      return saving || Promise.resolve();
    },
    showPicture(name, pixels, width, height, pitch) {
      const canvas = document.getElementById("picture");
      const rows = new Uint8ClampedArray(width * height * 4);
      for (let y = 0; y < height; y++) rows.set(pixels.subarray(y * pitch, y * pitch + width * 4), y * width * 4);
      for (let i = 3; i < rows.length; i += 4) rows[i] = 255;
      const image = new ImageData(rows, width, height);
      canvas.getContext("2d").putImageData(image, 0, 0);
      canvas.classList.add("shown");
      page.pictures[name] = canvas.toDataURL("image/png");
    },

    runScript(text, events = "") {
      return JSON.parse(module.ccall("schoolrun_run_script", "string", ["string", "string"], [text, events]));
    },
    autoplay(levels = "1", vehicle = "bus", seed = 0) {
      return JSON.parse(module.ccall("schoolrun_autoplay", "string", ["string", "string", "number"], [levels, vehicle, seed]));
    },
    module() {
      return module;
    },
    state() {
      return JSON.parse(module.ccall("schoolrun_state", "string", [], []));
    },

    start() {
      if (headless) document.body.classList.add("headless");
      SchoolRun({
        canvas: document.getElementById("canvas"),
        print: (line) => console.log(line),
        printErr: (line) => console.warn(line),
      }).then(async (m) => {
        module = m;
        await readyPromise;
        if (headless) return startHeadless();
        startGame();
      }, (error) => page.failed("无法启动 · The game could not start: " + error));
    },
  };
  window.schoolrunPage = page;

  function startHeadless() {
    message().textContent = "";
    page.readyAt = performance.now();
    if (params.has("script")) {
      window.schoolrunResult = page.runScript(params.get("script"), params.get("events") || "");
      const out = document.createElement("pre");
      out.id = "result";
      out.textContent = JSON.stringify(window.schoolrunResult);
      document.body.appendChild(out);
    }
  }

  function startGame() {
    if (module.storeLoadError) {
      page.failed("进度无法读取 · The saved progress could not be read: " + module.storeLoadError);
      return;
    }
    const frames = Number(params.get("frames") || -1);
    const why = module.ccall("schoolrun_play", "string", ["number", "string"],
      [frames, params.get("scene") || "Main_Menu"]);
    if (why) {
      page.failed("无法开始 · The game cannot start:\n" + why);
      return;
    }
    message().textContent = "";
    page.readyAt = performance.now();
    document.getElementById("canvas").focus();

    document.addEventListener("visibilitychange", () =>
      module.ccall("schoolrun_set_hidden", null, ["number"], [document.hidden ? 1 : 0]));
    // The first tap asks for what only a tap may ask for: full screen, landscape, the tilt.
    const firstTap = () => {
      window.removeEventListener("pointerdown", firstTap, true);
      fitPhone();
    };
    window.addEventListener("pointerdown", firstTap, true);
    // A pinch or a double tap would zoom the page instead of pressing two pedals.
    for (const kind of ["touchstart", "touchmove", "gesturestart", "dblclick"])
      document.addEventListener(kind, (e) => e.preventDefault(), { passive: false });

    if ("serviceWorker" in navigator && window.isSecureContext && !params.has("no-offline"))
      navigator.serviceWorker.register("sw.js").catch((error) => console.warn("offline play is off:", error));
  }

  async function fitPhone() {
    const coarse = matchMedia("(pointer: coarse)").matches;
    if (coarse && document.documentElement.requestFullscreen && !document.fullscreenElement) {
      try {
        await document.documentElement.requestFullscreen({ navigationUI: "hide" });
        if (screen.orientation && screen.orientation.lock) await screen.orientation.lock("landscape");
      } catch (error) {
        console.warn("full screen or landscape refused:", error);
      }
    }
    listenToTilt();
  }

  // The tilt scheme steers with the phone's roll: in landscape that is the sensor's beta
  // (its sign flips with the side the phone is turned to), in portrait its gamma. 30 degrees
  // either way is full lock.
  async function listenToTilt() {
    if (typeof DeviceOrientationEvent === "undefined") return;
    if (typeof DeviceOrientationEvent.requestPermission === "function") {
      try {
        if ((await DeviceOrientationEvent.requestPermission()) !== "granted") return;
      } catch (error) {
        return;
      }
    }
    window.addEventListener("deviceorientation", (e) => {
      if (e.beta === null || e.gamma === null) {
        module.ccall("schoolrun_set_device_tilt", null, ["number"], [NaN]);
        return;
      }
      const angle = screen.orientation ? screen.orientation.angle : window.orientation || 0;
      let degrees = e.gamma;
      if (angle === 90) degrees = e.beta;
      else if (angle === 270 || angle === -90) degrees = -e.beta;
      module.ccall("schoolrun_set_device_tilt", null, ["number"], [Math.max(-1, Math.min(1, degrees / 30))]);
    });
  }
})();
