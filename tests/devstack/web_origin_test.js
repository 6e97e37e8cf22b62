// The stack answering browsers: CORS for the page's origin only, every other
// origin refused before the service acts, the issuer returning logins only
// to the game's own addresses, and the page with its config served.
"use strict";
const assert = require("assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFile } = require("child_process");
const { test, describe, before, after } = require("node:test");
const { startStack, request, STACK } = require("./stack_fixture.js");

const page = fs.mkdtempSync(path.join(os.tmpdir(), "tarnfell-page-"));
fs.writeFileSync(path.join(page, "index.html"), "<!doctype html><title>page</title>\n");
fs.writeFileSync(path.join(page, "tarnfell.wasm"), Buffer.from([0, 0x61, 0x73, 0x6d]));
fs.writeFileSync(path.join(os.tmpdir(), `tarnfell-outside-${process.pid}.txt`), "outside");
after(() => {
  fs.rmSync(page, { recursive: true, force: true });
  fs.rmSync(path.join(os.tmpdir(), `tarnfell-outside-${process.pid}.txt`), { force: true });
});

const form = (fields) => new URLSearchParams(fields).toString();
const FORM = { "Content-Type": "application/x-www-form-urlencoded" };

// The issuer's token for a dev player, returned to `back`.
async function signIn(stack, back, player = "dev") {
  const r = await request(stack.config.AuthServiceUrl, { method: "POST", headers: FORM, body: form({ player, success_url: back, game_id: "g1" }) });
  assert.strictEqual(r.status, 302, r.body);
  return new URL(r.headers.location).searchParams.get("token");
}

describe("a stack serving the page", () => {
  let stack, web;
  before(async () => {
    stack = await startStack(["--web", "0", "--web-dir", page]);
    web = stack.info.webOrigin;
  });
  after(() => stack.stop());

  // One request to each service; `ok` is the status a caller without an
  // Origin gets, so the web origin must get the same.
  const calls = () => {
    const c = stack.config;
    const rpc = (body) => ({ method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
    const player = stack.info.players[0].address;
    return [
      ["node", c.SmartContractUrl, rpc({ jsonrpc: "2.0", id: 1, method: "eth_chainId" }), 200],
      ["node, batched", c.SmartContractUrl, rpc([{ jsonrpc: "2.0", id: 1, method: "eth_chainId" }, { jsonrpc: "2.0", id: 2, method: "eth_blockNumber" }]), 200],
      ["legacy read", `${c.AssetLegacyServicesUrl}/item?playerAddress=${player}&assetId=1&gameAddress=g1`, {}, 200],
      ["analytics", c.AnalyticsUrl, { method: "POST", headers: { "Content-Type": "application/json" },
        body: JSON.stringify([{ event: "e", properties: { token: c.AnalyticsToken } }]) }, 200],
      ["issuer keys", c.AuthJwksUrl, {}, 200],
      ["issuer page", `${c.AuthServiceUrl}?success_url=${encodeURIComponent(web + "/")}&game_id=g1`, {}, 200],
      ["page config", `${stack.info.web.url}kelto.json`, {}, 200],
    ];
  };

  test("every service answers the web origin with CORS for that origin alone", async () => {
    for (const [name, url, opts, ok] of calls()) {
      const plain = await request(url, opts);
      assert.strictEqual(plain.status, ok, `${name} without an Origin: ${plain.body}`);
      assert.strictEqual(plain.headers["access-control-allow-origin"], undefined, name);
      const r = await request(url, { ...opts, headers: { ...opts.headers, Origin: web } });
      assert.strictEqual(r.status, ok, `${name}: ${r.body}`);
      assert.strictEqual(r.headers["access-control-allow-origin"], web, name);
      assert.match(r.headers.vary || "", /Origin/, name);
      // The node's answers pass through the origin check unchanged.
      if (name.startsWith("node")) assert.deepStrictEqual(JSON.parse(r.body), JSON.parse(plain.body), name);
    }
  });

  test("a preflight from the web origin allows the SDK's methods and headers; from elsewhere it is refused", async () => {
    for (const [name, url] of calls()) {
      const ask = (origin) => request(url, { method: "OPTIONS", headers: { Origin: origin, "Access-Control-Request-Method": "POST",
        "Access-Control-Request-Headers": "authorization,content-type" } });
      const yes = await ask(web);
      assert.strictEqual(yes.status, 204, `${name}: ${yes.body}`);
      assert.strictEqual(yes.headers["access-control-allow-origin"], web, name);
      assert.match(yes.headers["access-control-allow-methods"], /POST/, name);
      for (const h of ["authorization", "content-type"]) assert.match(yes.headers["access-control-allow-headers"].toLowerCase(), new RegExp(h), name);
      const no = await ask("http://evil.test");
      assert.strictEqual(no.status, 403, name);
      assert.strictEqual(no.headers["access-control-allow-origin"], undefined, name);
    }
  });

  test("any other origin is refused with 403 naming it, by every service", async () => {
    const port = new URL(web).port;
    // Another port or host spelling of the same machine is another origin.
    const others = ["http://evil.test", `http://localhost:${port}`, `https://127.0.0.1:${port}`, "http://127.0.0.1:1", "null"];
    for (const [name, url, opts] of calls()) {
      for (const origin of others) {
        const r = await request(url, { ...opts, headers: { ...opts.headers, Origin: origin } });
        assert.strictEqual(r.status, 403, `${name} from ${origin}: ${r.body}`);
        assert.strictEqual(r.headers["access-control-allow-origin"], undefined, `${name} from ${origin}`);
        const { error } = JSON.parse(r.body);
        assert.ok(error.includes(`"${origin}"`) && error.includes(web), `${name}: ${error}`);
      }
    }
  });

  test("a refused origin's legacy write is not stored, though its token is good", async () => {
    const player = stack.info.players[0].address;
    const token = await signIn(stack, web + "/");
    const url = `${stack.config.AssetLegacyServicesUrl}/item`;
    const body = JSON.stringify({ playerAddress: player, assetId: "origin-check", gameAddress: "g1", data: "AQID" });
    const headers = { "Content-Type": "application/json", Authorization: `Bearer ${token}` };
    const refused = await request(url, { method: "POST", headers: { ...headers, Origin: "http://evil.test" }, body });
    assert.strictEqual(refused.status, 403);
    const list = async () => JSON.parse((await request(`${url}?playerAddress=${player}&assetId=origin-check&gameAddress=g1`)).body).total;
    assert.strictEqual(await list(), 0);
    const taken = await request(url, { method: "POST", headers: { ...headers, Origin: web }, body });
    assert.strictEqual(taken.status, 201, taken.body);
    assert.strictEqual(await list(), 1);
  });

  test("the issuer returns a login only to the web origin or the game's native return", async () => {
    const port = Number(new URL(web).port);
    const cases = [
      // success_url, allowed
      [`${web}/?scene=Menu&state=00ff`, true],
      [`${web}/`, true],
      ["http://127.0.0.1:6700/auth/0123456789abcdef0123456789abcdef/", true],
      ["http://localhost:6700/auth/", true],
      ["tarnfell://auth/0123/", true],
      [`http://127.0.0.1:${port + 1 === 65536 ? port - 1 : port + 1}/?state=00ff`, false],
      [`http://localhost:${port}/?state=00ff`, false],
      [`https://127.0.0.1:${port}/`, false],
      ["http://127.0.0.1:6700/elsewhere/", false],
      [`http://127.0.0.1:${port}@evil.test/auth/`, false],
      ["https://evil.test/?state=00ff", false],
      ["javascript:alert(1)", false],
      ["", false],
    ];
    for (const [back, allowed] of cases) {
      const pageAnswer = await request(`${stack.config.AuthServiceUrl}?success_url=${encodeURIComponent(back)}&game_id=g1`);
      assert.strictEqual(pageAnswer.status, allowed ? 200 : 400, `page for ${back}`);
      const post = await request(stack.config.AuthServiceUrl, { method: "POST", headers: FORM, body: form({ player: "dev", success_url: back, game_id: "g1" }) });
      if (!allowed) {
        assert.strictEqual(post.status, 400, `${back}: ${post.body}`);
        assert.strictEqual(post.headers.location, undefined, back);
        continue;
      }
      assert.strictEqual(post.status, 302, `${back}: ${post.body}`);
      // The return keeps its path and query (the state) and gains the token.
      const sep = back.includes("?") ? "&" : "?";
      assert.ok(post.headers.location.startsWith(`${back}${sep}token=`), post.headers.location);
    }
  });

  test("the issuer's page keeps its form, which a browser posts from the issuer's own origin", async () => {
    const back = `${web}/?state=ab12`;
    const r = await request(`${stack.config.AuthServiceUrl}?success_url=${encodeURIComponent(back)}&game_id=g1`);
    assert.match(r.body, /<form method="post" action="\/login\/">/);
    for (const field of ["player", "success_url", "game_id"]) assert.match(r.body, new RegExp(`name="${field}"`));
    assert.ok(r.body.includes(`value="${back.replace(/&/g, "&amp;")}"`), "success_url is not carried in the form");
    const body = form({ player: "other", success_url: back, game_id: "g1" });
    const own = await request(stack.config.AuthServiceUrl, { method: "POST", headers: { ...FORM, Origin: stack.config.AuthIssuer }, body });
    assert.strictEqual(own.status, 302, own.body);
    const elsewhere = await request(stack.config.AuthServiceUrl, { method: "POST", headers: { ...FORM, Origin: "http://evil.test" }, body });
    assert.strictEqual(elsewhere.status, 403);
    assert.strictEqual(elsewhere.headers.location, undefined);
  });

  test("the page's folder is served, and nothing outside it", async () => {
    const base = stack.info.web.url;
    const index = await request(base);
    assert.strictEqual(index.status, 200);
    assert.match(index.headers["content-type"], /^text\/html/);
    assert.match(index.body, /<title>page<\/title>/);
    assert.strictEqual((await request(`${base}tarnfell.wasm`)).headers["content-type"], "application/wasm");
    const config = await request(`${base}kelto.json`);
    assert.deepStrictEqual(JSON.parse(config.body), stack.config);
    assert.ok(stack.config.AuthServiceUrl && stack.config.SmartContractUrl, "the page's config lacks the services");
    const outside = `tarnfell-outside-${process.pid}.txt`;
    for (const p of [`../${outside}`, `%2e%2e/${outside}`, `..%2f${outside}`, "missing.js", "%zz"]) {
      const r = await new Promise((resolve, reject) => {
        // Sent as written: URL parsing would fold the dots away.
        require("http").get({ host: "127.0.0.1", port: stack.info.ports.web, path: "/" + p, agent: false }, (res) => {
          res.resume();
          res.on("end", () => resolve(res.statusCode));
        }).on("error", reject);
      });
      assert.ok(r === 404 || r === 400, `/${p}: ${r}`);
    }
    assert.strictEqual((await request(base, { method: "POST", body: "x" })).status, 405);
  });
});

describe("the web origin", () => {
  test("--web-origin names the one origin answered, in place of the page's", async () => {
    const named = "http://localhost:5173";
    const stack = await startStack(["--only", "legacy,identity", "--web", "0", "--web-dir", page, "--web-origin", named]);
    try {
      const url = stack.config.AuthJwksUrl;
      assert.strictEqual((await request(url, { headers: { Origin: named } })).headers["access-control-allow-origin"], named);
      assert.strictEqual((await request(url, { headers: { Origin: `http://127.0.0.1:${stack.info.ports.web}` } })).status, 403);
      const post = await request(stack.config.AuthServiceUrl, { method: "POST", headers: FORM, body: form({ player: "dev", success_url: `${named}/x`, game_id: "" }) });
      assert.strictEqual(post.status, 302, post.body);
    } finally {
      await stack.stop();
    }
  });

  test("without a page every browser origin is refused, saying how to serve one", async () => {
    const stack = await startStack(["--only", "legacy,identity"]);
    try {
      const r = await request(stack.config.AuthJwksUrl, { headers: { Origin: "http://127.0.0.1:8080" } });
      assert.strictEqual(r.status, 403);
      assert.match(JSON.parse(r.body).error, /--web PORT/);
      // The issuer's own login form still posts.
      const own = await request(stack.config.AuthServiceUrl, { method: "POST", headers: { ...FORM, Origin: stack.config.AuthIssuer },
        body: form({ player: "dev", success_url: "http://127.0.0.1:6700/auth/00/", game_id: "" }) });
      assert.strictEqual(own.status, 302, own.body);
    } finally {
      await stack.stop();
    }
  });
});

// Options the stack refuses before it starts anything.
function runStack(args) {
  return new Promise((resolve) => {
    execFile(process.execPath, [STACK, ...args], { timeout: 60000 }, (err, stdout, stderr) =>
      resolve({ code: err ? err.code : 0, out: stdout + stderr }));
  });
}

test("bad web options fail naming what is wrong", async () => {
  const empty = fs.mkdtempSync(path.join(os.tmpdir(), "tarnfell-nopage-"));
  try {
    const cases = [
      [["--web", "port"], /--web: "port" is not a port/],
      [["--web", "70000"], /--web: "70000" is not a port/],
      [["--web-dir", page], /--web-dir needs --web PORT/],
      [["--web", "0", "--web-origin", "http://127.0.0.1:8080/index.html"], /--web-origin: .* is not an origin/],
      [["--web", "0", "--web-origin", "ftp://127.0.0.1"], /--web-origin: .* is not an origin/],
      [["--only", "legacy", "--ephemeral-ports", "--web", "0", "--web-dir", empty], /has no index\.html/],
    ];
    for (const [args, message] of cases) {
      const r = await runStack(["run", ...args]);
      assert.notStrictEqual(r.code, 0, args.join(" "));
      assert.match(r.out, message, args.join(" "));
    }
  } finally {
    fs.rmSync(empty, { recursive: true, force: true });
  }
});

test("start --web returns once the page is served, and stop ends it", async () => {
  const state = fs.mkdtempSync(path.join(os.tmpdir(), "tarnfell-state-"));
  const configOut = path.join(state, "kelto.json");
  try {
    const started = await runStack(["start", "--only", "legacy", "--ephemeral-ports", "--web", "0", "--web-dir", page,
                                    "--config-out", configOut, "--state-dir", state]);
    assert.strictEqual(started.code, 0, started.out);
    const at = /the page is at (\S+)/.exec(started.out);
    assert.ok(at, started.out);
    const url = new URL(at[1]);
    assert.strictEqual(url.searchParams.get("kelto"), `${url.origin}/kelto.json`);
    assert.deepStrictEqual(JSON.parse((await request(`${url.origin}/kelto.json`)).body), JSON.parse(fs.readFileSync(configOut, "utf8")));
    const stopped = await runStack(["stop", "--state-dir", state]);
    assert.strictEqual(stopped.code, 0, stopped.out);
    await assert.rejects(request(`${url.origin}/kelto.json`));
  } finally {
    await runStack(["stop", "--state-dir", state]);
    fs.rmSync(state, { recursive: true, force: true });
  }
});
