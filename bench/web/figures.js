// The browser build's figures, one "name: value" line each:
//   web_sim_ratio       game seconds per wall second of level 24 by the autopilot,
//                       desktop headless over the page with fast=1 (goal <= 2.5)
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

// Game seconds per wall second of the level, natively and headless.
function nativeRate() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "tarnfell-web-bench-"));
  try {
    execFileSync(TARNFELL, ["settings", "set", "level", String(LEVEL - 1), "--data-dir", data]);
    const t0 = process.hrtime.bigint();
    const out = execFileSync(TARNFELL, ["--headless", "--autopilot", "--scene", "Main", "--seed", "1", "--data-dir", data]).toString();
    const wall = Number(process.hrtime.bigint() - t0) / 1e9;
    const game = Number(/([0-9.]+) s of game time/.exec(out)[1]);
    return game / wall;
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

async function atLevel(page, url) {
  await open(page, url);
  await page.evaluate((l) => window.tarnfell.settings("set", "level", String(l)), LEVEL - 1);
  await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
  await page.reload({ waitUntil: "load" });
  await started(page);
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

    // Level 24 by the autopilot as fast as the page runs it.
    page = await phonePage(browser);
    await atLevel(page, site.url + `?scene=Main&autopilot=1&fast=1&seed=1&store=bench-fast-${process.pid}`);
    // Timed by the page itself: from its first frame to the frame that ended the level.
    await page.waitForFunction(() => window.Module.levelEndedMs !== undefined, { timeout: 1800000, polling: 250 });
    const [frames, ms] = await page.evaluate(() =>
      [Module.levelEndedFrame - window.tarnfellFirstFrame, Module.levelEndedMs - window.tarnfellFirstFrameMs]);
    const pageRate = frames / 60 / (ms / 1000);
    const native = nativeRate();
    console.error(`web figures: level ${LEVEL}: ${frames} frames in the page at ${pageRate.toFixed(2)} game s per s, natively ${native.toFixed(2)}`);
    figures.web_sim_ratio = (native / pageRate).toFixed(2);
    await page.close();

    // Real-time frames of the level on the software rasteriser.
    page = await phonePage(browser);
    await atLevel(page, site.url + `?scene=Main&autopilot=1&seed=1&store=bench-real-${process.pid}`);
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
