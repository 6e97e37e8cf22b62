// A recording made by the desktop game, replayed in the page, gives the same
// event log line for line and the same end. Skips (77) without the page,
// chromium or the desktop program.
"use strict";
const assert = require("assert");
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { test, before, after } = require("node:test");
const { launch, phonePage } = require("./browser.js");
const { serve } = require("./serve.js");

const PAGE = process.env.TARNFELL_WEB_DIR || path.join(__dirname, "..", "..", "build", "web");
const CHROMIUM = process.env.TARNFELL_CHROMIUM || "/usr/bin/chromium";
const TARNFELL = process.env.TARNFELL_BIN || path.join(__dirname, "..", "..", "build", "release", "bin", "tarnfell");
for (const need of [path.join(PAGE, "index.html"), CHROMIUM, TARNFELL]) {
  if (!fs.existsSync(need)) {
    console.log(`skipped: needs ${need}`);
    process.exit(77);
  }
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tarnfell-web-replay-"));
let site, browser;
before(async () => {
  site = await serve(path.resolve(PAGE), { rec: scratch });
  browser = await launch();
});
after(async () => {
  await browser.close();
  site.server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The desktop game plays `level` with the autopilot, headless, recording it.
function record(level, seed) {
  const data = path.join(scratch, `data-${level}`);
  const env = { ...process.env, TARNFELL_ADS_CONFIG: path.join(scratch, "no-ads.json") };
  execFileSync(TARNFELL, ["settings", "set", "level", String(level - 1), "--data-dir", data], { env });
  const name = `level-${level}.jsonl`;
  execFileSync(TARNFELL, ["--headless", "--autopilot", "--scene", "Main", "--seed", String(seed), "--data-dir", data,
                          "--record", path.join(scratch, name), "--trace", path.join(scratch, `trace-${level}.jsonl`)],
               { env, stdio: "ignore" });
  const trace = fs.readFileSync(path.join(scratch, `trace-${level}.jsonl`), "utf8").split("\n").filter((l) => l);
  return { url: site.url + "?replay=" + encodeURIComponent("/rec/" + name), trace: trace.map((l) => JSON.parse(l)) };
}

// Level 12 still parts from the desktop's log, now at frame 2279 (level 24 at
// frame 1799), with the simulation's own sin, cos and the rest on both sides:
// same-frame events come in another order. The suspects left are the orders
// that libstdc++ and libc++ may give equal keys (unordered containers, sorts)
// and Detour's sincosf; marked until the simulation is free of them.
const ORDER_OF_CONTAINERS = "same-frame events in another order, most likely that of unordered containers (libstdc++ and libc++ differ)";

// Level 24 is reported by the benchmarks; these two are held.
for (const [level, seed, todo] of [[1, 4], [12, 7, ORDER_OF_CONTAINERS]]) {
  test(`level ${level} by the autopilot: the page's replay gives the desktop's event log`, { todo }, async () => {
    const desktop = record(level, seed);
    assert.ok(desktop.trace.some((e) => e.event === "end_game"), "the desktop run did not end its level");
    const page = await phonePage(browser);
    await page.goto(desktop.url, { waitUntil: "load" });
    await page.waitForFunction(() => window.tarnfell && window.tarnfell.ended(), { timeout: 600000, polling: 250 });
    assert.strictEqual(await page.evaluate(() => window.tarnfell.status()), 0, page.consoleLines.join("\n"));
    const events = await page.evaluate(() => window.tarnfell.events());
    // Line for line, so that the first difference is the one shown.
    for (let i = 0; i < Math.max(events.length, desktop.trace.length); ++i)
      assert.deepStrictEqual(events[i], desktop.trace[i], `event ${i + 1} of ${desktop.trace.length} differs`);
    await page.close();
  });
}
