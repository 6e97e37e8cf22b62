// The page logged in against the development stack, in headless chromium:
// a login by redirect through the dev issuer's page, the player's assets and
// their legacy records, an item equipped and worn by the gun in "Main",
// remember-me after a reload, and forged returns refused. Skips (77) without
// the built page or chromium.
"use strict";
const assert = require("assert");
const crypto = require("crypto");
const path = require("path");
const { test, describe, before, after } = require("node:test");
const { launch, phonePage, open, started, placeOf, touchscreen, builtPageOrSkip } = require("./browser.js");
const { startStack, request } = require("../devstack/stack_fixture.js");

const PAGE = builtPageOrSkip();

const WAIT = 180000;
let stack, browser, dev;
before(async () => {
  [stack, browser] = await Promise.all([startStack(["--web", "0", "--web-dir", path.resolve(PAGE)]), launch()]);
  dev = stack.info.players.find((p) => p.id === "dev");
});
after(async () => {
  await Promise.all([browser && browser.close(), stack && stack.stop()]);
});

const pageUrl = (store, extra = "") =>
  `${stack.info.web.url}?kelto=${encodeURIComponent(stack.info.web.config)}&store=${store}${extra}`;
const isIssuerPage = (url) => url.startsWith(stack.config.AuthServiceUrl);

// Resolves with the first main-frame address that `wanted` accepts.
function navigation(page, wanted, what) {
  return new Promise((resolve, reject) => {
    const done = (f) => (v) => {
      clearTimeout(timer);
      page.off("framenavigated", onFrame);
      f(v);
    };
    const ok = done(resolve), fail = done(reject);
    const timer = setTimeout(() => fail(new Error(`${what}: not within ${WAIT / 1000} s\n${page.consoleLines.slice(-30).join("\n")}`)), WAIT);
    const onFrame = (frame) => frame === page.mainFrame() && wanted(frame.url()) && ok(frame.url());
    page.on("framenavigated", onFrame);
  });
}

const events = (page, name) => page.evaluate((name) => window.tarnfell.events().filter((e) => e.event === name), name);
const eventSeen = (page, name) =>
  page.waitForFunction((name) => window.tarnfell && window.tarnfell.events().some((e) => e.event === name),
                       { timeout: WAIT, polling: 200 }, name);
const frameNow = (page) => page.evaluate(() => (window.tarnfell ? window.tarnfell.frame() : 0));
const framesPast = (page, n) =>
  page.waitForFunction((n) => window.tarnfell && window.tarnfell.frame() >= n, { timeout: WAIT, polling: 100 }, n);

// A store that is past its first launch, so that the menu (and its login
// overlay) opens rather than the first level. Set without the stack's
// config, so that no login starts meanwhile.
async function pastFirstLaunch(page, store) {
  await open(page, `${stack.info.web.url}?store=${store}`);
  assert.strictEqual((await page.evaluate(() => window.tarnfell.settings("set", "level", "1"))).ok, true);
  // The copy to IndexedDB is asynchronous; let it have the frames it takes.
  await framesPast(page, (await page.evaluate(() => window.tarnfell.frame())) + 60);
}

// Opens the page with the stack's config and taps the overlay's "Log in",
// which sends it to the issuer's page. Returns the success_url the issuer's
// form carries.
async function toIssuer(page, store) {
  await page.goto(pageUrl(store), { waitUntil: "load", timeout: WAIT });
  await started(page, WAIT);
  const there = navigation(page, isIssuerPage, "the issuer's login page");
  let left = false;
  there.then(() => (left = true), () => {});
  const finger = await touchscreen(page);
  // A tap while the page is still starting may be lost: tap until it leaves.
  for (let i = 0; !left; ++i) {
    assert.ok(i < 60, "Log in never left for the issuer's page");
    const at = await placeOf(page, "OverlayLogin").catch(() => null);
    if (at) await finger.tap(at.x, at.y).catch(() => {});
    // An evaluation that fails here means the page is leaving.
    const now = await frameNow(page).catch(() => null);
    if (now === null) break;
    await Promise.race([there.catch(() => {}), framesPast(page, now + 60).catch(() => {})]);
  }
  await there;
  await page.waitForSelector('form[action="/login/"]', { timeout: WAIT });
  return page.$eval('input[name="success_url"]', (i) => i.value);
}

// Signs in on the issuer's page as a person would; resolves with the
// address the page comes back to.
async function signIn(page, player) {
  const back = navigation(page, (url) => url.startsWith(stack.info.web.url), "the return to the page");
  await page.select('select[name="player"]', player);
  await page.click('button[type="submit"]');
  return back;
}

// Pixels of the lower right quarter (where the gun sits) within 20 degrees
// of `hex`'s hue, clearly coloured: shading changes a colour's brightness
// more than its hue.
async function huePixels(page, hex) {
  const png = await page.screenshot({ encoding: "base64" });
  return page.evaluate(async (b64, hex) => {
    const hue = (r, g, b) => {
      const max = Math.max(r, g, b), min = Math.min(r, g, b), d = max - min;
      if (d === 0) return [0, 0, max];
      let h = max === r ? ((g - b) / d) % 6 : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
      return [(h * 60 + 360) % 360, d / max, max];
    };
    const t = parseInt(hex.slice(1), 16);
    const [th] = hue(t >> 16, (t >> 8) & 255, t & 255);
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(img.width >> 1, img.height >> 1, img.width >> 1, img.height >> 1).data;
    let n = 0;
    for (let i = 0; i < px.length; i += 4) {
      const [h, s, v] = hue(px[i], px[i + 1], px[i + 2]);
      const dh = Math.min(Math.abs(h - th), 360 - Math.abs(h - th));
      n += dh <= 20 && s >= 0.5 && v >= 40;
    }
    return n;
  }, png, hex);
}

async function tapUntil(page, what, done, names) {
  const finger = await touchscreen(page);
  for (let i = 0; !(await done()); ++i) {
    assert.ok(i < 90, `${what}: never happened`);
    const at = await placeOf(page, names[i % names.length]);
    if (at) await finger.tap(at.x, at.y);
    await framesPast(page, (await page.evaluate(() => window.tarnfell.frame())) + 20);
  }
}

describe("a player logged in by redirect", () => {
  let page, context, legacyReads = [], navigations = [];
  // Each step builds on the one before; after a failure the rest fail at once.
  let loggedIn = false;
  const afterLogin = () => assert.ok(loggedIn, "no login to build on");
  const store = `login-${process.pid}`;
  before(async () => {
    context = await browser.createIncognitoBrowserContext();
    page = await phonePage(context);
    page.on("request", (r) => {
      if (r.url().startsWith(stack.config.AssetLegacyServicesUrl) && r.method() === "GET")
        legacyReads.push({ url: r.url(), authorization: r.headers().authorization || "" });
    });
    page.on("framenavigated", (f) => f === page.mainFrame() && navigations.push(f.url()));
  });
  after(() => context && context.close());

  test("the overlay sends the page to the issuer, whose form returns the token to the page with its state", async () => {
    await pastFirstLaunch(page, store);
    const successUrl = new URL(await toIssuer(page, store));
    assert.strictEqual(successUrl.origin, stack.info.webOrigin);
    assert.match(successUrl.searchParams.get("state") || "", /^[0-9a-f]{16,}$/, "the return carries no state");
    const back = new URL(await signIn(page, "dev"));
    assert.strictEqual(back.searchParams.get("state"), successUrl.searchParams.get("state"));
    assert.ok(back.searchParams.get("token"), "the issuer returned no token");
    await started(page, WAIT);
    await eventSeen(page, "login");
    assert.deepStrictEqual((await events(page, "login")).map((e) => e.name), ["Dev Player"]);
    // The token leaves the address bar once read.
    assert.ok(!(await page.evaluate(() => location.href)).includes("token="), await page.evaluate(() => location.href));
    loggedIn = true;
  });

  test("the player's avatars and items are fetched and their legacy records read", async () => {
    afterLogin();
    await eventSeen(page, "items");
    assert.deepStrictEqual((await events(page, "avatars")).map((e) => e.count), [dev.avatars.length]);
    assert.deepStrictEqual((await events(page, "items")).map((e) => e.count), [dev.items.length]);
    for (const kind of ["avatar", "item"]) {
      const reads = legacyReads.filter((r) => new URL(r.url).pathname.endsWith(`/asset-legacy/${kind}`));
      assert.ok(reads.length > 0, `no legacy read of the ${kind}s`);
      for (const r of reads) {
        assert.strictEqual(new URL(r.url).searchParams.get("playerAddress").toLowerCase(), dev.address.toLowerCase());
        assert.match(r.authorization, /^Bearer [\w-]+\.[\w-]+\.[\w-]+$/, "a legacy read without the login's token");
      }
    }
  });

  test("an item equipped from the bag is worn by the gun in Main", async (t) => {
    afterLogin();
    const item = dev.items[0];
    const equipped = async () => (await events(page, "equip_item")).length > 0;
    await tapUntil(page, "equipping the first item", equipped, ["BagButton", "Slot 0"]);
    const [e] = await events(page, "equip_item");
    assert.deepStrictEqual([e.token_id, e.element], [item.tokenId, item.values.classical_element]);
    const inMain = async () => (await page.evaluate(() => window.tarnfell.dump().scene)) === "Main";
    await tapUntil(page, "the level", inMain, ["CloseInventory", "MenuCanvas/Play"]);
    // Past the camera's opening move.
    await framesPast(page, (await page.evaluate(() => window.tarnfell.frame())) + 240);
    const worn = await huePixels(page, item.values.primary_color);

    // The same level without a login: the gun's own colours.
    const plainPage = await phonePage(context);
    await open(plainPage, `${stack.info.web.url}?scene=Main&store=plain-${process.pid}`, WAIT);
    await framesPast(plainPage, 240);
    const plain = await huePixels(plainPage, item.values.primary_color);
    await plainPage.close();
    t.diagnostic(`${worn} pixels of ${item.values.primary_color}'s hue with the item, ${plain} without`);
    assert.ok(worn > 1000 && worn > 3 * plain, `${worn} pixels of ${item.values.primary_color}'s hue with the item, ${plain} without`);
  });

  test("remember-me: a reload logs the same player in without the issuer's page", async () => {
    afterLogin();
    const seen = navigations.length;
    await page.goto(pageUrl(store), { waitUntil: "load", timeout: WAIT });
    await started(page, WAIT);
    await eventSeen(page, "login");
    assert.deepStrictEqual((await events(page, "login")).map((e) => e.name), ["Dev Player"]);
    assert.deepStrictEqual(navigations.slice(seen).filter(isIssuerPage), [], "the reload went to the issuer");
  });
});

describe("a forged return", () => {
  // The page comes back, says why it ignores the return, takes the token out
  // of its address and goes on without a login.
  async function ignored(page, why) {
    await started(page, WAIT);
    await page.waitForFunction((p) => window.tarnfell.output().some((l) => l.includes(p)), { timeout: WAIT, polling: 100 }, why);
    await framesPast(page, (await frameNow(page)) + 120);
    assert.deepStrictEqual(await events(page, "login"), [], "a forged return logged the player in");
    assert.ok(!(await page.evaluate(() => location.href)).includes("token="), "the forged token stays in the address bar");
  }

  async function freshPage() {
    const context = await browser.createIncognitoBrowserContext();
    return { context, page: await phonePage(context) };
  }

  // A good token for the dev player, straight from the issuer.
  async function goodToken(back) {
    const r = await request(stack.config.AuthServiceUrl, { method: "POST", headers: { "Content-Type": "application/x-www-form-urlencoded" },
      body: new URLSearchParams({ player: "dev", success_url: back, game_id: "" }).toString() });
    return new URL(r.headers.location).searchParams.get("token");
  }

  test("a token with no pending login is ignored", async () => {
    const { context, page } = await freshPage();
    const store = `forged-none-${process.pid}`;
    await pastFirstLaunch(page, store);
    const state = crypto.randomBytes(16).toString("hex");
    const back = pageUrl(store, `&state=${state}`);
    const token = await goodToken(back);
    await page.goto(`${back}&token=${token}`, { waitUntil: "load", timeout: WAIT });
    await ignored(page, "no login of this page waits for a return");
    await context.close();
  });

  test("a token returned with another login's state is ignored", async () => {
    const { context, page } = await freshPage();
    const store = `forged-state-${process.pid}`;
    await pastFirstLaunch(page, store);
    const successUrl = new URL(await toIssuer(page, store));
    const pending = successUrl.searchParams.get("state");
    assert.ok(pending, "the return carries no state");
    // The form goes back with the same page address and another state.
    successUrl.searchParams.set("state", crypto.randomBytes(pending.length / 2).toString("hex"));
    await page.$eval('input[name="success_url"]', (i, v) => (i.value = v), successUrl.toString());
    await signIn(page, "dev");
    await ignored(page, "the return is for another login");
    await context.close();
  });
});
