// The SDK's token store in the page (token_store_page.cpp, built by
// tests/web/crypto/run page): remember-me across reloads, and a copied,
// changed or foreign sealed value read as no token, never a crash. Skips
// (77) without chromium or the built program.
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const { test, before, after } = require("node:test");
const { serve } = require("./serve.js");

const BIN = process.env.TARNFELL_TOKEN_STORE_PAGE || path.join(__dirname, "..", "..", "build", "web-build", "bin");
const CHROMIUM = process.env.TARNFELL_CHROMIUM || "/usr/bin/chromium";
if (!fs.existsSync(path.join(BIN, "token_store_page.js")) || !fs.existsSync(CHROMIUM)) {
  console.log(`skipped: needs ${BIN}/token_store_page.js (tests/web/crypto/run page) and ${CHROMIUM}`);
  process.exit(77);
}
if (!fs.existsSync(path.join(__dirname, "node_modules", "puppeteer-core"))) {
  console.log("skipped: needs puppeteer-core in tests/web/node_modules (scripts/web-deps)");
  process.exit(77);
}
const { launch } = require("./browser.js");

const TOKEN = "eyJhbGciOiJFUzI1NiJ9.eyJpc3MiOiJ4In0.c2lnbmF0dXJl";
let site, browser;
before(async () => {
  site = await serve(path.resolve(BIN));
  browser = await launch();
});
after(async () => {
  await browser.close();
  site.server.close();
});

// One run of the program in `page` (same origin: same IndexedDB); its lines.
async function run(page, ...args) {
  await page.goto(site.url + "token_store.html?args=" + encodeURIComponent(["/store/s", ...args].join(",")),
                  { waitUntil: "load" });
  await page.waitForFunction(() => window.done, { timeout: 60000 });
  const lines = await page.evaluate(() => window.done);
  assert.deepStrictEqual(page.errors, [], lines.join("\n"));
  return lines;
}
const answer = (lines, word) => {
  const line = lines.find((l) => l.startsWith(word + " ") || l === word);
  assert.ok(line !== undefined, `no "${word}" in:\n${lines.join("\n")}`);
  return line.slice(word.length + 1);
};

async function freshPage() {
  const context = await browser.createIncognitoBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  return page;
}

test("a stored token is sealed, and read again after a reload", async () => {
  const page = await freshPage();
  const stored = answer(await run(page, "save", "game-1", TOKEN), "stored");
  assert.match(stored, /^kelto-sealed:w1:/);
  assert.ok(!stored.includes("eyJ"), stored);
  assert.strictEqual(answer(await run(page, "load", "game-1"), "loaded"), TOKEN);
  assert.strictEqual(answer(await run(page, "load", "game-1"), "loaded"), TOKEN);
  await page.browserContext().close();
});

test("a copied, changed or foreign sealed value reads as no token", async () => {
  const page = await freshPage();
  const stored = answer(await run(page, "save", "game-1", TOKEN), "stored");
  const last = stored.slice(-1) === "A" ? "B" : "A";
  const cases = [
    ["copied under another game id", "game-2", stored],
    ["one letter changed", "game-1", stored.slice(0, -1) + last],
    ["the desktop's form", "game-1", "kelto-sealed:v2:" + stored.slice(16)],
    ["the prefix alone", "game-1", "kelto-sealed:w1:"],
  ];
  for (const [what, game, value] of cases) {
    await run(page, "set", game, value);
    assert.strictEqual(answer(await run(page, "load", game), "loaded"), "", what);
  }
  // Another browser profile: its own key, and the value does not open there.
  const other = await freshPage();
  await run(other, "set", "game-1", stored);
  assert.strictEqual(answer(await run(other, "load", "game-1"), "loaded"), "");
  // A new login is kept again.
  answer(await run(page, "save", "game-1", TOKEN + "x"), "stored");
  assert.strictEqual(answer(await run(page, "load", "game-1"), "loaded"), TOKEN + "x");
  await other.browserContext().close();
  await page.browserContext().close();
});
