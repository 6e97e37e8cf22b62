// The browser build's figures, one "name: value" line each:
//   web_sim_ratio       game seconds per wall second of level 24 by the autopilot,
//                       desktop headless over the page with fast=1, both 540 x 960
//                       and without their start (goal <= 2.5)
//   web_download_mb     gzip-compressed size of everything the page loads (goal <= 12)
//   web_first_frame_ms  navigation to the first frame drawn, SwiftShader (goal <= 4000)
//   web_frame_ms        median frame time of Main at level 24, 540 x 960, real time
// Run by scripts/bench when chromium and the page are there.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const tests = path.join(__dirname, "..", "..", "tests", "web");
const { launch, phonePage, open, started } = require(path.join(tests, "browser.js"));
const { serve } = require(path.join(tests, "serve.js"));

const PAGE = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build", "web"));
const TARNFELL = process.argv[3] || path.join(__dirname, "..", "..", "build", "release", "bin", "tarnfell");
const LEVEL = 24;

function downloadMb() {
  let bytes = 0;
  for (const f of ["index.html", "tarnfell.js", "tarnfell.wasm", "tarnfell.data"])
    bytes += zlib.gzipSync(fs.readFileSync(path.join(PAGE, f)), { level: 9 }).length;
  return bytes / 1e6;
}

// Both sides play the level on the page's screen, and both leave out the start
// (loading, the scene's build): natively the time of a one-frame run is taken
// off. Each side's best of RUNS, so that a busy moment of the machine does not
// make the figure. The page's later runs start with the code the browser
// compiled and kept during the first, as a returning player's do (the
// desktop's start with code compiled ahead); all runs are printed.
const WIDTH = 540, HEIGHT = 960, RUNS = 7;

function nativeWall(data, args) {
  // A won level moves the store on to the next one.
  execFileSync(TARNFELL, ["settings", "set", "level", String(LEVEL - 1), "--data-dir", data]);
  const t0 = process.hrtime.bigint();
  const out = execFileSync(TARNFELL, ["--headless", "--autopilot", "--scene", "Main", "--seed", "1", "--data-dir", data,
    "--width", String(WIDTH), "--height", String(HEIGHT), ...args]).toString();
  return [Number(process.hrtime.bigint() - t0) / 1e9, out];
}

// Game seconds per wall second of the level's frames, natively and headless.
function nativeRate() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "tarnfell-web-bench-"));
  try {
    let full = Infinity, start = Infinity, game = 0;
    for (let i = 0; i < RUNS; ++i) {
      const [wall, out] = nativeWall(data, []);
      full = Math.min(full, wall);
      game = Number(/([0-9.]+) s of game time/.exec(out)[1]);
      start = Math.min(start, nativeWall(data, ["--frames", "1"])[0]);
    }
    return { rate: (game - 1 / 60) / (full - start), frames: Math.round(game * 60) };
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// The store is set by a run that has already ended, so that no level of its
// own can end afterwards and move the store on past the level asked for.
async function atLevel(page, base, query) {
  const store = /store=([^&]+)/.exec(query)[1];
  await open(page, `${base}?scene=Menu&frames=1&fast=1&store=${store}`);
  await page.waitForFunction(() => window.tarnfell.ended(), { timeout: 120000, polling: 100 });
  await page.evaluate((l) => window.tarnfell.settings("set", "level", String(l)), LEVEL - 1);
  await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
  await open(page, `${base}?${query}`);
}

(async () => {
  const figures = { web_download_mb: downloadMb().toFixed(2) };
  const site = await serve(PAGE);
  const browser = await launch();
  try {
    // First frame: a fresh page, its navigation the zero of performance.now().
    let page = await phonePage(browser);
    await open(page, site.url + "?scene=Menu&store=bench-first");
    await page.waitForFunction(() => window.tarnfellFirstFrameMs !== undefined, { timeout: 120000 });
    figures.web_first_frame_ms = (await page.evaluate(() => window.tarnfellFirstFrameMs)).toFixed(0);
    await page.close();

    // Level 24 by the autopilot as fast as the page runs it, timed by the page
    // itself: from its first frame drawn to the frame that ended the level.
    const rates = [];
    let pageFrames = 0;
    for (let i = 0; i < RUNS; ++i) {
      page = await phonePage(browser, WIDTH, HEIGHT);
      await atLevel(page, site.url, `scene=Main&autopilot=1&fast=1&seed=1&store=bench-fast-${process.pid}-${i}`);
      await page.waitForFunction(() => window.Module.levelEndedMs !== undefined, { timeout: 1800000, polling: 250 });
      const [frames, ms] = await page.evaluate(() =>
        [Module.levelEndedFrame - window.tarnfellFirstFrame, Module.levelEndedMs - window.tarnfellFirstFrameMs]);
      rates.push(frames / 60 / (ms / 1000));
      pageFrames = frames + 1;
      await page.close();
    }
    const pageRate = Math.max(...rates);
    const native = nativeRate();
    console.error(`web figures: level ${LEVEL}: ${pageFrames} frames in the page at ${rates.map((r) => r.toFixed(2)).join(", ")} ` +
                  `game s per s, ${native.frames} natively at ${native.rate.toFixed(2)}`);
    figures.web_sim_ratio = (native.rate / pageRate).toFixed(2);

    // Real-time frames of the level on the software rasteriser.
    page = await phonePage(browser);
    await atLevel(page, site.url, `scene=Main&autopilot=1&seed=1&store=bench-real-${process.pid}`);
    const times = await page.evaluate(() => new Promise((resolve) => {
      const out = [];
      let last = 0;
      const tick = (t) => {
        if (last) out.push(t - last);
        last = t;
        if (out.length < 300) requestAnimationFrame(tick); else resolve(out);
      };
      requestAnimationFrame(tick);
    }));
    times.sort((a, b) => a - b);
    figures.web_frame_ms = times[Math.floor(times.length / 2)].toFixed(1);
    await page.close();
  } finally {
    await browser.close();
    site.server.close();
  }
  for (const name of ["web_sim_ratio", "web_download_mb", "web_first_frame_ms", "web_frame_ms"])
    console.log(`${name}: ${figures[name]}`);
})().catch((e) => {
  console.error("web figures: " + e.message);
  process.exit(1);
});
