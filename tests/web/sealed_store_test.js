// The page's device cipher (platform/crypto/device_cipher_web.js) in headless
// chromium: texts sealed under a non-extractable WebCrypto key in IndexedDB
// open again after a reload, and only for their own name, ticket and key.
// Skips (77) without chromium.
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const { test, before, after } = require("node:test");
const { serve } = require("./serve.js");

const CHROMIUM = process.env.TARNFELL_CHROMIUM || "/usr/bin/chromium";
if (!fs.existsSync(CHROMIUM)) {
  console.log(`skipped: needs ${CHROMIUM}`);
  process.exit(77);
}
if (!fs.existsSync(path.join(__dirname, "node_modules", "puppeteer-core"))) {
  console.log("skipped: needs puppeteer-core in tests/web/node_modules (scripts/web-deps)");
  process.exit(77);
}
const { launch } = require("./browser.js");

const KEY_FILE = "/store/default/Kelto/device.key";
const NAME = "lastKeltoUserToken_game-1";
let site, browser;
before(async () => {
  site = await serve(path.join(__dirname, "crypto"), { crypto: path.join(__dirname, "..", "..", "platform", "crypto") });
  browser = await launch();
});
after(async () => {
  await browser.close();
  site.server.close();
});

// A fresh page (its own browser context, so its own IndexedDB) at the harness.
async function freshPage() {
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.on("console", (m) => { if (m.text().startsWith("sealed store")) page.errors.push(m.text()); });
  await load(page);
  return page;
}
async function load(page, reload = false) {
  if (reload) await page.reload({ waitUntil: "load" });
  else await page.goto(site.url + "sealed.html", { waitUntil: "load" });
  assert.strictEqual(await page.evaluate(() => window.sealedReady), "ready");
}
const seal = (page, name, text, keyFile = KEY_FILE) => page.evaluate(async (keyFile, name, text) => {
  const ticket = TarnfellSealed.seal(keyFile, name, new TextEncoder().encode(text));
  await TarnfellSealed.flush();
  return ticket;
}, keyFile, name, text);
const open = (page, name, ticket, keyFile = KEY_FILE) => page.evaluate((keyFile, name, ticket) => {
  const plain = TarnfellSealed.open(keyFile, name, ticket);
  return plain === null ? null : new TextDecoder().decode(plain);
}, keyFile, name, ticket);
// Runs `change(store)` on an object store of the page's IndexedDB.
const changeStore = (page, storeName, change) => page.evaluate(async (storeName, change) => {
  await TarnfellSealed.transaction(storeName, "readwrite", eval(change));
}, storeName, change.toString());

test("a sealed text opens after a reload, under a key nothing can read out", async () => {
  const page = await freshPage();
  const ticket = await seal(page, NAME, "eyJ.token.one");
  assert.match(ticket, /^kelto-sealed:w1:[A-Za-z0-9_-]{16}$/);
  assert.strictEqual(await open(page, NAME, ticket), "eyJ.token.one");
  await load(page, true);
  assert.strictEqual(await open(page, NAME, ticket), "eyJ.token.one");
  // What IndexedDB holds is the key object and cipher text, never the token.
  const kept = await page.evaluate(async (keyFile) => {
    const key = await TarnfellSealed.keys.get(keyFile);
    let exported = "exported";
    try { await crypto.subtle.exportKey("raw", key); } catch (e) { exported = e.name; }
    const records = await TarnfellSealed.transaction("sealed", "readonly", (s) => TarnfellSealed.request(s.getAll()));
    return { extractable: key.extractable, algorithm: key.algorithm.name, exported,
             plainInRecords: records.some((r) => new TextDecoder().decode(r.data).includes("token")) };
  }, KEY_FILE);
  assert.deepStrictEqual(kept, { extractable: false, algorithm: "AES-GCM", exported: "InvalidAccessError", plainInRecords: false });
  // Sealed again, the last seal is the one kept; the earlier ticket is spent.
  const second = await seal(page, NAME, "eyJ.token.two");
  await load(page, true);
  assert.strictEqual(await open(page, NAME, second), "eyJ.token.two");
  assert.strictEqual(await open(page, NAME, ticket), null);
  assert.deepStrictEqual(page.errors, []);
  await page.browserContext().close();
});

test("a ticket opens only under its own name, key file and IV", async () => {
  const page = await freshPage();
  const ticket = await seal(page, NAME, "eyJ.token");
  await seal(page, "lastKeltoUserToken_other", "eyJ.other");
  await load(page, true);
  const cases = [
    ["another name", "lastKeltoUserToken_other", ticket, KEY_FILE],
    ["another store's key file", NAME, ticket, "/store/second/Kelto/device.key"],
    ["another IV", NAME, "kelto-sealed:w1:AAAAAAAAAAAAAAAA", KEY_FILE],
    ["the desktop's form", NAME, "kelto-sealed:v2:" + ticket.slice(16), KEY_FILE],
    ["no ticket", NAME, "", KEY_FILE],
    ["a plain token", NAME, "eyJ.token", KEY_FILE],
  ];
  for (const [what, name, t, keyFile] of cases)
    assert.strictEqual(await open(page, name, t, keyFile), null, what);
  assert.strictEqual(await open(page, NAME, ticket), "eyJ.token");
  await page.browserContext().close();
});

test("changed, moved or foreign records stay shut and the page still starts", async () => {
  const cases = [
    ["a flipped byte of the cipher text", "sealed", (s) => new Promise((done) => {
      const id = "/store/default/Kelto/device.key\nlastKeltoUserToken_game-1";
      s.get(id).onsuccess = (e) => {
        const r = e.target.result;
        const bytes = new Uint8Array(r.data);
        bytes[3] ^= 1;
        r.data = bytes.buffer;
        s.put(r, id).onsuccess = done;
      };
    })],
    // A record copied under another name, its name changed to match: the
    // associated data no longer agrees with what it was sealed for.
    ["a record moved to another name", "sealed", (s) => new Promise((done) => {
      const from = "/store/default/Kelto/device.key\nlastKeltoUserToken_other";
      const to = "/store/default/Kelto/device.key\nlastKeltoUserToken_game-1";
      s.get(from).onsuccess = (e) => {
        const r = e.target.result;
        r.name = "lastKeltoUserToken_game-1";
        r.iv = new Uint8Array(r.iv);
        s.put(r, to).onsuccess = done;
      };
    })],
    ["another key in place of the device's", "keys", (s) => crypto.subtle
      .generateKey({ name: "AES-GCM", length: 256 }, false, ["encrypt", "decrypt"])
      .then((k) => TarnfellSealed.request(s.put(k, "/store/default/Kelto/device.key")))],
    ["records that are not records", "sealed", (s) => Promise.all([
      TarnfellSealed.request(s.put("junk", "/store/default/Kelto/device.key\nlastKeltoUserToken_game-1")),
      TarnfellSealed.request(s.put({ keyFile: 7 }, "x")),
    ])],
  ];
  for (const [what, store, change] of cases) {
    const page = await freshPage();
    const ticket = await seal(page, NAME, "eyJ.token");
    const otherTicket = await seal(page, "lastKeltoUserToken_other", "eyJ.other");
    await changeStore(page, store, change);
    await load(page, true);
    assert.strictEqual(await open(page, NAME, ticket), null, what);
    // The ticket the moved record carried does not open under the new name either.
    assert.strictEqual(await open(page, NAME, otherTicket), null, what);
    // And the store still seals: the next login is kept.
    const again = await seal(page, NAME, "eyJ.new");
    await load(page, true);
    assert.strictEqual(await open(page, NAME, again), "eyJ.new", what);
    assert.deepStrictEqual(page.errors, [], what);
    await page.browserContext().close();
  }
});
