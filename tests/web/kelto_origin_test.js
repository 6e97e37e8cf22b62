// The development stack as a browser meets it: the page's origin reads every
// service, a page on any other origin is refused by the stack itself, even
// for requests a browser sends without asking first. Skips (77) without
// chromium.
"use strict";
const assert = require("assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { test, before, after } = require("node:test");
const { launch } = require("./browser.js");
const { serve } = require("./serve.js");
const { startStack, request } = require("../devstack/stack_fixture.js");

const CHROMIUM = process.env.TARNFELL_CHROMIUM || "/usr/bin/chromium";
if (!fs.existsSync(CHROMIUM)) {
  console.log(`skipped: needs ${CHROMIUM}`);
  process.exit(77);
}

// A blank page for each origin: what is tested is the stack, not the game.
const blank = fs.mkdtempSync(path.join(os.tmpdir(), "tarnfell-blank-"));
fs.writeFileSync(path.join(blank, "index.html"), "<!doctype html><title>blank</title>\n");

let stack, elsewhere, browser;
before(async () => {
  [stack, elsewhere, browser] = await Promise.all([startStack(["--web", "0", "--web-dir", blank]), serve(blank), launch()]);
});
after(async () => {
  await Promise.all([browser && browser.close(), stack && stack.stop()]);
  if (elsewhere) elsewhere.server.close();
  fs.rmSync(blank, { recursive: true, force: true });
});

// What the SDK's requests look like from a page: each resolves to the status
// and body the page could read, or to the error fetch threw.
async function callsFrom(url) {
  const page = await browser.newPage();
  const statuses = [];
  page.on("response", (r) => statuses.push([r.request().method(), r.url(), r.status()]));
  await page.goto(url, { waitUntil: "load", timeout: 60000 });
  const c = stack.config;
  const player = stack.info.players[0].address;
  const results = await page.evaluate(async (c, player, marker) => {
    const call = (url, init) => fetch(url, init).then(async (r) => ({ status: r.status, body: await r.text() }),
                                                  (e) => ({ error: String(e) }));
    return {
      rpc: await call(c.SmartContractUrl, { method: "POST", headers: { "Content-Type": "application/json" },
                                            body: JSON.stringify([{ jsonrpc: "2.0", id: 1, method: "eth_chainId" }]) }),
      legacy: await call(`${c.AssetLegacyServicesUrl}/item?playerAddress=${player}&assetId=1&gameAddress=g1`,
                         { headers: { Authorization: "Bearer x.y.z" } }),
      keys: await call(c.AuthJwksUrl),
      // Text/plain: a "simple" request, sent without a preflight. Without a
      // refusal by the service it would be recorded, answer unread or not.
      track: await call(c.AnalyticsUrl, { method: "POST", headers: { "Content-Type": "text/plain" },
                                          body: JSON.stringify([{ event: marker, properties: { token: c.AnalyticsToken } }]) }),
      blind: await call(c.AnalyticsUrl, { method: "POST", mode: "no-cors",
                                          body: JSON.stringify([{ event: marker + "-blind", properties: { token: c.AnalyticsToken } }]) }),
    };
  }, c, player, `from-${new URL(url).port}`);
  await page.close();
  return { results, statuses };
}

async function tracked() {
  const r = await request(stack.info.analyticsTracksUrl);
  return JSON.parse(r.body).map((t) => JSON.parse(t.body)[0].event);
}

test("the page's origin reads every service", async () => {
  const { results } = await callsFrom(stack.info.web.url);
  assert.strictEqual(results.rpc.status, 200, JSON.stringify(results.rpc));
  assert.strictEqual(JSON.parse(results.rpc.body)[0].result, "0x13881");
  assert.strictEqual(results.legacy.status, 200, JSON.stringify(results.legacy));
  assert.strictEqual(JSON.parse(results.legacy.body).total, 0);
  assert.ok(JSON.parse(results.keys.body).keys.length > 0, JSON.stringify(results.keys));
  assert.strictEqual(results.track.body, "1");
  const port = new URL(stack.info.web.url).port;
  assert.ok((await tracked()).includes(`from-${port}`), "the page's track did not arrive");
});

test("a page on another origin is refused by the stack, not only left unable to read", async () => {
  const before = await tracked();
  const { results, statuses } = await callsFrom(elsewhere.url);
  for (const [name, r] of Object.entries(results)) {
    if (name === "blind") continue;  // opaque by design: its answer is never readable
    assert.ok(r.error, `${name} from another origin was readable: ${JSON.stringify(r)}`);
  }
  // What the browser did send (the simple requests) met a 403.
  const services = Object.values(stack.info.ports).filter((p) => p !== stack.info.ports.web).map(String);
  const sent = statuses.filter(([, url]) => services.includes(new URL(url).port));
  assert.ok(sent.length > 0, "no request reached the stack");
  for (const [method, url, status] of sent) assert.strictEqual(status, 403, `${method} ${url}`);
  const port = new URL(elsewhere.url).port;
  const after = await tracked();
  assert.deepStrictEqual(after.filter((e) => e.startsWith(`from-${port}`)), [], "another origin's track was recorded");
  assert.strictEqual(after.length, before.length);
});
