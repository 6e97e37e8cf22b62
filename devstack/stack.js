#!/usr/bin/env node
// The local development stack: an Ethereum node with the asset contracts and
// sample tokens, the legacy records service, an analytics capture endpoint
// and an identity issuer, all on loopback.
//
//   node devstack/stack.js run   [options]   in the foreground until SIGINT/SIGTERM
//   node devstack/stack.js start [options]   in the background; returns once ready
//   node devstack/stack.js stop  [--state-dir DIR]
//
// Options:
//   --config-out FILE   write the kelto config for the stack (ServicesEnv keys)
//   --web PORT          serve the built page on PORT (0: any free port), and the
//                       config above at /kelto.json beside it
//   --web-dir DIR       the page's folder (default build/web)
//   --web-origin ORIGIN the one browser origin the services answer (CORS);
//                       default http://127.0.0.1:<web port>. Requests from any
//                       other origin are refused (403).
//   --info-out FILE     write what the stack holds: ports, contracts, players, tokens
//   --only LIST         parts to run, comma-separated: node,legacy,analytics,identity
//   --node-port N, --identity-port N, --legacy-port N, --analytics-port N
//   --ephemeral-ports   let the system pick every port (parallel tests)
//   --legacy-db FILE    keep legacy records in this SQLite file
//   --state-dir DIR     where start/stop keep the pid and log (default devstack/.run)
const fs = require('fs');
const path = require('path');
const net = require('net');
const { spawn } = require('child_process');

const ROOT = __dirname;
const PARTS = ['node', 'legacy', 'analytics', 'identity'];

function portOf(option, text) {
  const n = Number(text);
  if (!/^\d+$/.test(text) || n > 65535) throw new Error(`${option}: "${text}" is not a port`);
  return n;
}

function originOf(text) {
  let u;
  try {
    u = new URL(text);
  } catch {
    throw new Error(`--web-origin: "${text}" is not a URL`);
  }
  if ((u.protocol !== 'http:' && u.protocol !== 'https:') || u.origin !== text)
    throw new Error(`--web-origin: "${text}" is not an origin (scheme://host[:port], nothing after)`);
  return text;
}

function parseArgs(argv) {
  const o = { command: argv[0], only: PARTS.slice(), ports: {} };
  for (let i = 1; i < argv.length; i++) {
    const a = argv[i];
    const next = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--config-out') o.configOut = path.resolve(next());
    else if (a === '--info-out') o.infoOut = path.resolve(next());
    else if (a === '--only') o.only = next().split(',').filter(Boolean);
    else if (a === '--ephemeral-ports') o.ephemeral = true;
    else if (a === '--legacy-db') o.legacyDb = path.resolve(next());
    else if (a === '--state-dir') o.stateDir = path.resolve(next());
    else if (a === '--web') o.webPort = portOf(a, next());
    else if (a === '--web-dir') o.webDir = path.resolve(next());
    else if (a === '--web-origin') o.webOrigin = originOf(next());
    else if (/^--(node|identity|legacy|analytics)-port$/.test(a)) o.ports[a.slice(2, -5)] = portOf(a, next());
    else throw new Error(`unknown option ${a}`);
  }
  if (o.webDir && o.webPort === undefined) throw new Error('--web-dir needs --web PORT');
  o.webDir = o.webDir || path.join(ROOT, '..', 'build', 'web');
  for (const p of o.only) if (!PARTS.includes(p)) throw new Error(`unknown part "${p}" (parts: ${PARTS.join(', ')})`);
  o.stateDir = o.stateDir || path.join(ROOT, '.run');
  return o;
}

function freePort(host) {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, host, () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

function writeAtomic(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const tmp = `${file}.${process.pid}.tmp`;
  fs.writeFileSync(tmp, text);
  fs.renameSync(tmp, file);
}

async function run(o) {
  const defaults = JSON.parse(fs.readFileSync(path.join(ROOT, 'defaults.json'), 'utf8'));
  const host = defaults.host;
  const ports = {};
  for (const part of PARTS) {
    if (!o.only.includes(part)) continue;
    ports[part] = o.ports[part] ?? (o.ephemeral ? 0 : defaults.ports[part]);
  }
  // An ephemeral port is picked just before its part listens: picked up
  // front, it could be taken by another program's connection while the
  // chain starts (seconds), and the part would fail to listen. Even so a
  // connection may take it in the moment between; the part then starts
  // again on another.
  const startOn = async (part, start) => {
    const ephemeral = ports[part] === 0;
    for (let attempt = 1; ; ++attempt) {
      if (ephemeral) ports[part] = await freePort(host);
      try {
        return await start(ports[part]);
      } catch (e) {
        const taken = e && (e.code === 'EADDRINUSE' || /EADDRINUSE/.test(String(e.message)));
        if (!ephemeral || !taken || attempt >= 5) throw e;
        console.log(`devstack: ${part}: port ${ports[part]} was taken, trying another`);
        ports[part] = 0;
      }
    }
  };
  const base = (part) => `http://${host}:${ports[part]}`;
  const closers = [];
  // The issuer whose tokens the legacy service takes for writes; filled when it runs.
  const trust = {};
  const config = {};
  const info = { host, ports, players: [] };
  const stop = async () => {
    for (const c of closers.reverse()) {
      try {
        await c();
      } catch {}
    }
  };
  // The browser origin every service answers; the page's, unless named.
  const policy = { web: o.webOrigin || null };

  try {
    // The page's server first: its port makes the default origin.
    if (o.webPort !== undefined) {
      const { startWeb } = require('./lib/web');
      const { close } = require('./lib/http_util');
      ports.web = o.webPort;
      const web = await startOn('web', (port) => startWeb({ host, port, dir: o.webDir, config, policy }));
      closers.push(() => close(web.server));
      const url = `${base('web')}/`;
      policy.web = policy.web || `http://127.0.0.1:${ports.web}`;
      info.web = { url, dir: web.root, config: `${url}kelto.json`, page: `${url}?kelto=${encodeURIComponent(`${url}kelto.json`)}` };
    }
    info.webOrigin = policy.web;
    if (ports.node !== undefined) {
      const { startChain } = require('./lib/chain');
      const chain = await startOn('node', (port) => startChain({ host, port, chainId: defaults.chainId, policy }));
      closers.push(() => chain.close());
      const { mintInventory } = require('./lib/inventory');
      info.players = await mintInventory(chain, defaults, ROOT);
      info.contracts = { avatars: await chain.avatars.getAddress(), items: await chain.items.getAddress() };
      info.chainId = defaults.chainId;
      Object.assign(config, {
        SmartContractUrl: base('node'),
        SmartContractAvatars: info.contracts.avatars,
        SmartContractItems: info.contracts.items,
      });
    } else {
      const { ethers } = require('ethers');
      info.players = defaults.players.map((p) => ({ id: p.id, name: p.name, email: p.email, publicKey: p.publicKey,
        address: ethers.computeAddress('0x' + p.publicKey) }));
    }
    if (ports.legacy !== undefined) {
      const { startLegacy } = require('./lib/legacy');
      const { close } = require('./lib/http_util');
      const legacy = await startOn('legacy', (port) => startLegacy({ host, port, dbFile: o.legacyDb, trust, policy }));
      closers.push(() => close(legacy.server));
      Object.assign(config, {
        AssetLegacyServicesUrl: `${base('legacy')}/asset-legacy`,
        SimpleAPIItemsUrl: `${base('legacy')}/default/items/`,
        SimpleAPIAvatarsUrl: `${base('legacy')}/default/avatars/`,
      });
    }
    if (ports.analytics !== undefined) {
      const { startAnalytics } = require('./lib/analytics');
      const { close } = require('./lib/http_util');
      const analytics = await startOn('analytics', (port) =>
        startAnalytics({ host, port, token: defaults.analyticsToken, policy }));
      closers.push(() => close(analytics.server));
      Object.assign(config, { AnalyticsUrl: `${base('analytics')}/track`, AnalyticsToken: defaults.analyticsToken });
      info.analyticsTracksUrl = `${base('analytics')}/_dev/tracks`;
    }
    if (ports.identity !== undefined) {
      const { startIdentity } = require('./lib/identity');
      const { close } = require('./lib/http_util');
      const identity = await startOn('identity', (port) =>
        startIdentity({
          host,
          port,
          issuer: base('identity'),
          alg: defaults.identity.alg,
          players: defaults.players,
          allowedRedirectSchemes: defaults.identity.allowedRedirectSchemes,
          tokenLifetimeSeconds: defaults.identity.tokenLifetimeSeconds,
          policy,
        }));
      const issuer = base('identity');
      Object.assign(trust, { issuer, alg: defaults.identity.alg, jwk: identity.jwk });
      closers.push(() => close(identity.server));
      Object.assign(config, {
        AuthServiceUrl: `${issuer}/login/`,
        AuthIssuer: issuer,
        AuthJwksUrl: `${issuer}/.well-known/jwks.json`,
      });
    }
  } catch (e) {
    await stop();
    throw e;
  }

  if (o.configOut) writeAtomic(o.configOut, JSON.stringify(config, null, 2) + '\n');
  // The info file comes last: its presence means the stack is ready.
  if (o.infoOut) writeAtomic(o.infoOut, JSON.stringify(info, null, 2) + '\n');
  console.log(`devstack: ready (${Object.entries(ports).map(([k, v]) => `${k} ${v}`).join(', ')})`);
  if (info.web) console.log(`devstack: the page is at ${info.web.page}`);

  let stopping = false;
  const shutdown = async () => {
    if (stopping) return;
    stopping = true;
    await stop();
    console.log('devstack: stopped');
    process.exit(0);
  };
  process.on('SIGINT', shutdown);
  process.on('SIGTERM', shutdown);
  // A parent that dies closes our stdin pipe; do not outlive it.
  if (process.env.DEVSTACK_EXIT_WITH_STDIN) {
    process.stdin.on('end', shutdown);
    process.stdin.on('close', shutdown);
    process.stdin.resume();
  }
}

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

async function start(o, argv) {
  fs.mkdirSync(o.stateDir, { recursive: true });
  const pidFile = path.join(o.stateDir, 'stack.pid');
  if (fs.existsSync(pidFile) && alive(Number(fs.readFileSync(pidFile, 'utf8')))) throw new Error(`already running (${pidFile})`);
  const infoOut = o.infoOut || path.join(o.stateDir, 'info.json');
  try {
    fs.unlinkSync(infoOut);
  } catch {}
  const rest = argv.slice(1).filter((a, i, all) => a !== '--state-dir' && all[i - 1] !== '--state-dir');
  const args = [__filename, 'run', ...rest];
  if (!o.infoOut) args.push('--info-out', infoOut);
  const log = fs.openSync(path.join(o.stateDir, 'stack.log'), 'w');
  const child = spawn(process.execPath, args, { detached: true, stdio: ['ignore', log, log] });
  let exited = null;
  child.on('exit', (code) => (exited = code));
  const deadline = Date.now() + 180000;
  while (!fs.existsSync(infoOut)) {
    if (exited !== null) throw new Error(`the stack failed to start (exit ${exited}); see ${path.join(o.stateDir, 'stack.log')}`);
    if (Date.now() > deadline) {
      process.kill(child.pid, 'SIGTERM');
      throw new Error('the stack did not become ready within 180 s');
    }
    await sleep(100);
  }
  fs.writeFileSync(pidFile, String(child.pid));
  child.unref();
  console.log(`devstack: started (pid ${child.pid})`);
  const info = JSON.parse(fs.readFileSync(infoOut, 'utf8'));
  if (info.web) console.log(`devstack: the page is at ${info.web.page}`);
}

async function stopStack(o) {
  const pidFile = path.join(o.stateDir, 'stack.pid');
  if (!fs.existsSync(pidFile)) {
    console.log('devstack: not running');
    return;
  }
  const pid = Number(fs.readFileSync(pidFile, 'utf8'));
  if (alive(pid)) {
    process.kill(pid, 'SIGTERM');
    const deadline = Date.now() + 10000;
    while (alive(pid) && Date.now() < deadline) await sleep(50);
    if (alive(pid)) process.kill(pid, 'SIGKILL');
  }
  fs.unlinkSync(pidFile);
  console.log('devstack: stopped');
}

async function main() {
  const argv = process.argv.slice(2);
  const o = parseArgs(argv);
  if (o.command === 'run') return run(o);
  if (o.command === 'start') return start(o, argv);
  if (o.command === 'stop') return stopStack(o);
  throw new Error('usage: stack.js run|start|stop [options] (see the top of stack.js)');
}

main().catch((e) => {
  console.error(`devstack: ${e.message}`);
  process.exit(1);
});
