// The page's side of the Kelto login, with no identity service behind it:
// its config (kelto=URL), what the login cards say without one, the way out
// to the login page, and returns that are not the pending login's.
// Skips (77) without a built page or chromium.
"use strict";
const assert = require("assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { test, before, after } = require("node:test");
const { launch, phonePage, started, placeOf, touchscreen, builtPageOrSkip } = require("./browser.js");
const { serve } = require("./serve.js");

const PAGE = builtPageOrSkip();

const PENDING_KEY = "tarnfell.kelto.login";
let site, browser, configs;
before(async () => {
  // The config files, and a stand-in for the issuer's login page at /login/.
  configs = fs.mkdtempSync(path.join(os.tmpdir(), "tarnfell-kelto-config-"));
  fs.mkdirSync(path.join(configs, "login"));
  fs.writeFileSync(path.join(configs, "login", "index.html"), "<!doctype html><title>login</title>");
  site = await serve(path.resolve(PAGE), { cfg: configs, login: path.join(configs, "login") });
  fs.writeFileSync(path.join(configs, "kelto.json"), JSON.stringify({ AuthServiceUrl: site.url + "login/" }));
  fs.writeFileSync(path.join(configs, "bad.json"), "{\"AuthServiceUrl\": ");
  fs.writeFileSync(path.join(configs, "unknown.json"), JSON.stringify({ NoSuchSetting: 1 }));
  // A key set longer than the limit the config sets.
  fs.writeFileSync(path.join(configs, "big-jwks.json"), JSON.stringify({ keys: [], pad: "x".repeat(8000) }));
  fs.writeFileSync(path.join(configs, "small-limit.json"),
                   JSON.stringify({ AuthServiceUrl: site.url + "login/", AuthJwksUrl: site.url + "cfg/big-jwks.json", MaxResponseBytes: 1024 }));
  browser = await launch();
});
after(async () => {
  await browser.close();
  site.server.close();
  fs.rmSync(configs, { recursive: true, force: true });
});

const texts = (page) =>
  page.evaluate(() => (window.tarnfell.dump()?.objects || []).filter((o) => o.active && o.ui && o.ui.text).map((o) => o.ui.text));

async function waitForText(page, part) {
  for (let i = 0; i < 600; ++i) {
    if ((await texts(page)).some((t) => t.includes(part))) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail(`no text with "${part}" on screen: ${JSON.stringify(await texts(page))}`);
}

// The menu, not the first launch's level: level 1 is stored as done first.
async function openMenu(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await started(page);
  assert.strictEqual((await page.evaluate(() => window.tarnfell.settings("set", "level", "1"))).ok, true);
  // The copy to IndexedDB is asynchronous: give it the frames it takes.
  await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
  await page.reload({ waitUntil: "load" });
  await started(page);
}

const output = (page) => page.evaluate(() => window.tarnfell.output().join("\n"));

async function waitForLine(page, part) {
  await page.waitForFunction((p) => window.tarnfell && window.tarnfell.output().some((l) => l.includes(p)),
                             { timeout: 120000, polling: 100 }, part);
}

test("without a config the login cards say the login is not available in the web build", async () => {
  const page = await phonePage(browser);
  await openMenu(page, site.url + "?store=no-config-" + process.pid);
  await waitForText(page, "Login unavailable here: login is not available in the web build");
  await page.close();
});

test("a config that cannot be fetched or read is shown on the page and in the log", async () => {
  const cases = [
    ["cfg/missing.json", "cannot be used (HTTP 404)"],
    ["cfg/bad.json", "cannot be used (malformed JSON"],
    // The page reads it; the program refuses the key, as the desktop game does.
    ["cfg/unknown.json", "NoSuchSetting"],
  ];
  for (const [config, said] of cases) {
    const page = await phonePage(browser);
    await page.goto(site.url + "?scene=Menu&store=bad-config&kelto=" + encodeURIComponent(config), { waitUntil: "load" });
    await page.waitForFunction(() => document.getElementById("problem"), { timeout: 120000, polling: 100 });
    // The banner says it once the program has told all it has to.
    await page.waitForFunction((s) => document.getElementById("problem").textContent.includes(s),
                               { timeout: 120000, polling: 100 }, said).catch(() => {});
    const shown = await page.evaluate(() => document.getElementById("problem").textContent);
    assert.ok(shown.includes(said), `${config}: the page shows ${JSON.stringify(shown)}`);
    await page.waitForFunction(() => window.tarnfell, { timeout: 120000, polling: 100 });
    assert.ok((await output(page)).includes(said), `${config}: not in the log`);
    await page.close();
  }
});

test("Log in sends the page to the issuer with its own address and a fresh state as the return", async () => {
  const page = await phonePage(browser);
  const url = site.url + "?kelto=cfg%2Fkelto.json&store=login-" + process.pid;
  await openMenu(page, url);
  // The page does not leave unasked: the overlay waits for a tap.
  await waitForText(page, "Log in to play");
  const finger = await touchscreen(page);
  const button = await placeOf(page, "OverlayLogin");
  assert.ok(button, "no Log in button on the overlay");
  const leaving = page.waitForRequest((r) => r.url().startsWith(site.url + "login/"), { timeout: 60000 });
  await finger.tap(button.x, button.y);
  const out = new URL((await leaving).url());
  assert.strictEqual(out.searchParams.get("game_id"), "KeltoDemo");
  const back = out.searchParams.get("success_url");
  const state = new URL(back).searchParams.get("state");
  assert.match(state, /^[0-9a-f]{32}$/);
  assert.strictEqual(back, url + "&state=" + state);
  await page.waitForFunction(() => location.pathname === "/login/", { timeout: 60000 });
  const pending = JSON.parse(await page.evaluate((k) => sessionStorage.getItem(k), PENDING_KEY));
  assert.strictEqual(pending.state, state);
  assert.strictEqual(pending.gameId, "KeltoDemo");
  await page.close();
});

// A pending login of this page, as "Log in" leaves it, then the page at `url`.
async function returnTo(page, url, pending) {
  const first = new URL(url);
  first.searchParams.delete("state");
  first.searchParams.delete("token");
  await page.goto(first.href, { waitUntil: "load" });
  await page.evaluate((k, s) => {
    sessionStorage.clear();
    if (s) sessionStorage.setItem(k, JSON.stringify({ state: s, gameId: "KeltoDemo", until: 4102444800 }));
  }, PENDING_KEY, pending);
  await page.goto(url, { waitUntil: "load" });
  await started(page);
}

test("the page's requests keep the byte limit of the config", async () => {
  const page = await phonePage(browser);
  const state = "c".repeat(32);
  const token = "eyJhbGciOiJFUzI1NiJ9.eyJzdWIiOiJ4In0.c2ln";
  await returnTo(page, site.url + `?kelto=cfg%2Fsmall-limit.json&store=limit-${process.pid}&state=${state}&token=${token}`, state);
  // The key set the token check fetches is cut off at the limit.
  await waitForLine(page, "the limit of 1024 bytes (MaxResponseBytes)");
  await page.close();
});

test("a return without the pending login's state is ignored, logged and taken out of the address", async () => {
  const base = site.url + "?scene=Menu&kelto=cfg%2Fkelto.json&store=forged-" + process.pid;
  const mine = "a".repeat(32), other = "b".repeat(32);
  const token = "eyJhbGciOiJFUzI1NiJ9.eyJzdWIiOiJ4In0.c2ln";
  const cases = [
    // pending state in the session, the return's query, what the log says
    [null, `&state=${other}&token=${token}`, "no login of this page waits for a return"],
    [mine, `&state=${other}&token=${token}`, "the return is for another login"],
    [mine, `&token=${token}`, "the return carries no state"],
    [mine, `&state=${mine}&token=${token}&token=${token}`, "repeats its state or token"],
    // The right state: the token itself is then checked, and this one is not a login.
    [mine, `&state=${mine}&token=${token}`, "a login answer was refused"],
  ];
  for (const [pending, query, said] of cases) {
    const page = await phonePage(browser);
    await returnTo(page, base + query, pending);
    await waitForLine(page, said);
    assert.strictEqual(await page.evaluate(() => location.href), base, query);
    assert.strictEqual(await page.evaluate((k) => sessionStorage.getItem(k), PENDING_KEY), null, query);
    const log = await output(page);
    assert.ok(!log.includes(token), `${query}: the token is in the log`);
    const events = await page.evaluate(() => window.tarnfell.events());
    assert.ok(!events.some((e) => e.event === "login" || e.type === "login"), `${query}: logged in`);
    await page.close();
  }
});
