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

// The desktop game plays `level` with the autopilot, headless, recording it,
// with its event log and its scene as the run ends.
function record(level, seed) {
  const data = path.join(scratch, `data-${level}`);
  const env = { ...process.env, TARNFELL_ADS_CONFIG: path.join(scratch, "no-ads.json") };
  execFileSync(TARNFELL, ["settings", "set", "level", String(level - 1), "--data-dir", data], { env });
  const name = `level-${level}.jsonl`;
  const trace = path.join(scratch, `trace-${level}.jsonl`), dump = path.join(scratch, `dump-${level}.json`);
  execFileSync(TARNFELL, ["--headless", "--autopilot", "--scene", "Main", "--seed", String(seed), "--data-dir", data,
                          "--record", path.join(scratch, name), "--trace", trace, "--dump", dump],
               { env, stdio: "ignore" });
  return {
    url: site.url + "?replay=" + encodeURIComponent("/rec/" + name),
    trace: fs.readFileSync(trace, "utf8").split("\n").filter((l) => l).map((l) => JSON.parse(l)),
    dump: JSON.parse(fs.readFileSync(dump, "utf8")),
  };
}

// Level 24 is the last level.
for (const [level, seed] of [[1, 4], [12, 7], [24, 7]]) {
  test(`level ${level} by the autopilot: the page's replay gives the desktop's event log and end`, async (t) => {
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
    // Where every object stands at the end, scenery too: a difference that
    // no event shows yet shows here.
    const dump = await page.evaluate(() => window.tarnfell.dump());
    assert.strictEqual(dump.objects.length, desktop.dump.objects.length, "the scenes differ in their objects");
    for (let i = 0; i < dump.objects.length; ++i)
      assert.deepStrictEqual(dump.objects[i], desktop.dump.objects[i], `object ${i + 1} (${desktop.dump.objects[i].path}) differs`);
    assert.deepStrictEqual(dump, desktop.dump);
    t.diagnostic(`level ${level}, seed ${seed}: ${events.length} events and ${dump.objects.length} objects as on the desktop`);
    await page.close();
  });
}
