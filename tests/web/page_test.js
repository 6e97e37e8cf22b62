// The page in headless chromium: what a phone's player sees and keeps, and
// window.tarnfell's answers. Skips (77) without a built page or chromium.
"use strict";
const assert = require("assert");
const path = require("path");
const { test, before, after } = require("node:test");
const { launch, phonePage, open, started, placeOf, touchscreen, builtPageOrSkip } = require("./browser.js");
const { serve } = require("./serve.js");

const PAGE = builtPageOrSkip();

let site, browser;
before(async () => {
  site = await serve(path.resolve(PAGE));
  browser = await launch();
});
after(async () => {
  await browser.close();
  site.server.close();
});

// Distinct colours in the canvas's screenshot, counted by the page itself.
async function coloursOf(page) {
  const png = await page.screenshot({ encoding: "base64" });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return { width: img.width, height: img.height, colours: seen.size };
  }, png);
}

async function waitFrames(page, n) {
  await page.waitForFunction((n) => window.tarnfell.frame() >= n, { timeout: 120000, polling: 100 }, n);
}

test("the menu fills a phone's touch viewport and draws a scene", async () => {
  const page = await phonePage(browser);
  await open(page, site.url + "?scene=Menu&store=menu-shot");
  await waitFrames(page, 30);
  const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  assert.deepStrictEqual(size, [540, 960]);
  const shot = await coloursOf(page);
  assert.deepStrictEqual([shot.width, shot.height], [540, 960]);
  // A blank or one-colour canvas (no GL, no text) has a handful at most.
  assert.ok(shot.colours > 50, `only ${shot.colours} colours on screen`);
  const dump = await page.evaluate(() => window.tarnfell.dump());
  assert.ok(dump && typeof dump === "object", "no scene dump");
  await page.close();
});

test("settings answer as the command does, refusals included", async () => {
  const page = await phonePage(browser);
  await open(page, site.url + "?scene=Menu&store=settings-refusals");
  const s = (cmd, key, value) => page.evaluate((c, k, v) => window.tarnfell.settings(c, k, v), cmd, key, value);
  const reset = await s("reset");
  assert.ok(reset.ok && reset.value.startsWith("settings reset: "), JSON.stringify(reset));
  const cases = [
    // cmd, key, value, ok, value or error text it must hold
    ["set", "Coin", "250", true, "Coin = 250"],
    ["get", "Coin", null, true, "250"],
    ["get", "level", null, true, "0"],
    ["set", "Coin", "many", false, "refused"],
    ["set", "nokey", "1", false, "unknown key 'nokey'"],
    ["get", "lastKeltoUserToken_x", null, false, "sealed login token"],
    ["set", "lastKeltoUserToken_x", "t", false, "only a login writes it"],
    ["fly", null, null, false, "unknown command 'fly'"],
  ];
  for (const [cmd, key, value, ok, text] of cases) {
    const r = await s(cmd, key, value);
    assert.strictEqual(r.ok, ok, `${cmd} ${key} ${value}: ${JSON.stringify(r)}`);
    assert.ok((ok ? r.value : r.error).includes(text), `${cmd} ${key} ${value}: ${JSON.stringify(r)}`);
  }
  await page.close();
});

test("progress stored in the page is still there after a reload", async () => {
  const page = await phonePage(browser);
  const url = site.url + "?scene=Menu&store=reload-" + process.pid;
  await open(page, url);
  assert.strictEqual((await page.evaluate(() => window.tarnfell.settings("set", "level", "7"))).ok, true);
  // The copy to IndexedDB is asynchronous: a reload waits for none, so give it the frames it takes.
  await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
  await page.reload({ waitUntil: "load" });
  await started(page);
  assert.deepStrictEqual(await page.evaluate(() => window.tarnfell.settings("get", "level")), { ok: true, value: "7", error: null });
  // Another store does not see it.
  await open(page, site.url + "?scene=Menu&store=other-" + process.pid);
  assert.strictEqual((await page.evaluate(() => window.tarnfell.settings("get", "level"))).value, "0");
  await page.close();
});

test("a headless-style run of frames=N ends after N frames", async () => {
  const page = await phonePage(browser);
  await open(page, site.url + "?scene=Main&frames=120&fast=1&seed=3&store=frames");
  await page.waitForFunction(() => window.tarnfell.ended(), { timeout: 120000, polling: 100 });
  assert.strictEqual(await page.evaluate(() => window.tarnfell.frame()), 120);
  const events = await page.evaluate(() => window.tarnfell.events());
  assert.ok(events.length > 0 && events.every((e) => typeof e === "object"), "no event log");
  await page.close();
});

test("Not now and PLAY tapped, then a held and dragged finger plays the level to its end", async () => {
  const page = await phonePage(browser);
  // A short life that does not heal, so that the level ends in a minute or so of play.
  const url = site.url + "?fast=1&seed=5&tune=Player.life=20&tune=Player.toHeal=0&store=touch-" + process.pid;
  await open(page, url);
  // Not a first launch: level 1 is done, so the menu opens instead of the level.
  assert.strictEqual((await page.evaluate(() => window.tarnfell.settings("set", "level", "1"))).ok, true);
  await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
  await page.reload({ waitUntil: "load" });
  await started(page);
  const scene = () => page.evaluate(() => window.tarnfell.dump().scene);
  assert.strictEqual(await scene(), "Menu");
  const finger = await touchscreen(page);
  const notNow = await placeOf(page, "OverlayNotNow");
  const play = await placeOf(page, "MenuCanvas/Play");
  assert.ok(notNow && play, "no Not now or PLAY on the menu");
  // "Not now" closes the login overlay that covers PLAY; a tap while the page
  // is still starting may be lost, so the two take turns until the level starts.
  for (let i = 0; (await scene()) !== "Main"; ++i) {
    assert.ok(i < 60, "PLAY never started the level");
    const at = i % 2 === 0 ? notNow : play;
    await finger.tap(at.x, at.y);
    await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
  }
  // Hold a finger down (zoom and fire) and sweep it across the sea until the level ends.
  const endedWithin = (ms) =>
    page.waitForFunction(() => window.tarnfell.events().some((e) => e.event === "end_game"), { timeout: ms, polling: 200 })
      .then(() => true, () => false);
  await finger.down(270, 480);
  for (let i = 0; !(await endedWithin(1000)); ++i) {
    assert.ok(i < 600, "the level did not end");
    await finger.move(270 + 200 * Math.sin(i / 3), 480 + 60 * Math.sin(i / 7));
  }
  await finger.up();
  const end = (await page.evaluate(() => window.tarnfell.events())).find((e) => e.event === "end_game");
  assert.ok(end.result === "win" || end.result === "lose", JSON.stringify(end));
  await page.close();
});
