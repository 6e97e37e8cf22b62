// The legacy records service: GET and POST under /asset-legacy/<asset type>,
// kept in SQLite (sql.js). Records come back in insertion order, so pages
// are stable. With a database file the data survives restarts.
//
// Reads are open. A write must carry "Authorization: Bearer <id token>": a
// token that the stack's issuer signed (and that has not expired) whose
// first wallet is the body's playerAddress. Without the issuer in the stack
// no write can be checked, so every write is refused.
const fs = require('fs');
const path = require('path');
const initSqlJs = require('sql.js');
const jose = require('jose');
const { ethers } = require('ethers');
const { readBody, send, listen } = require('./http_util');

const ASSET_TYPES = new Set(['avatar', 'item', 'gem']);
const ADDRESS = /^0x[0-9a-fA-F]{40}$/;
const BASE64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;
const MAX_LIMIT = 100;

function badRequest(message) {
  return Object.assign(new Error(message), { status: 400 });
}

function refused(status, message) {
  return Object.assign(new Error(message), { status });
}

// The player address of the caller's verified token. `trust` is filled by
// the stack once its issuer runs: { issuer, alg, jwk }.
async function callerAddress(req, trust) {
  const m = /^Bearer ([A-Za-z0-9_.-]+)$/.exec(req.headers.authorization || '');
  if (!m) throw refused(401, 'a write needs "Authorization: Bearer <id token>"');
  if (!trust.jwk) throw refused(401, 'no issuer runs in this stack to verify the token');
  if (!trust.key) trust.key = await jose.importJWK(trust.jwk, trust.alg);
  let payload;
  try {
    ({ payload } = await jose.jwtVerify(m[1], trust.key, {
      issuer: trust.issuer,
      algorithms: [trust.alg],
      requiredClaims: ['exp'],
    }));
  } catch (e) {
    throw refused(401, `the token does not verify: ${e.message}`);
  }
  const wallet = Array.isArray(payload.wallets) && payload.wallets[0] && payload.wallets[0].public_key;
  if (typeof wallet !== 'string') throw refused(403, 'the token names no wallet');
  try {
    return ethers.computeAddress(wallet.startsWith('0x') ? wallet : '0x' + wallet);
  } catch {
    throw refused(403, 'the token\'s wallet is not a public key');
  }
}

function intParam(params, name, fallback, min, max) {
  const raw = params.get(name);
  if (raw === null || raw === '') return fallback;
  if (!/^\d+$/.test(raw)) throw badRequest(`"${name}" is not a non-negative integer`);
  const n = Number(raw);
  if (n < min || n > max) throw badRequest(`"${name}" must be from ${min} to ${max}`);
  return n;
}

function textParam(params, name) {
  const v = params.get(name);
  if (v === null || v === '') throw badRequest(`"${name}" is required`);
  return v;
}

async function openDatabase(file) {
  const SQL = await initSqlJs();
  const db = file && fs.existsSync(file) ? new SQL.Database(fs.readFileSync(file)) : new SQL.Database();
  db.run(`CREATE TABLE IF NOT EXISTS legacy (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    asset_type TEXT NOT NULL,
    player_address TEXT NOT NULL,
    asset_id TEXT NOT NULL,
    game_address TEXT NOT NULL,
    data TEXT NOT NULL,
    timestamp TEXT NOT NULL)`);
  db.run('CREATE INDEX IF NOT EXISTS legacy_query ON legacy (asset_type, player_address, asset_id, game_address, id)');
  return db;
}

function save(db, file) {
  if (!file) return;
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const tmp = `${file}.${process.pid}.tmp`;
  fs.writeFileSync(tmp, Buffer.from(db.export()));
  fs.renameSync(tmp, file);
}

function query(db, sql, params) {
  const stmt = db.prepare(sql);
  try {
    stmt.bind(params);
    const rows = [];
    while (stmt.step()) rows.push(stmt.getAsObject());
    return rows;
  } finally {
    stmt.free();
  }
}

async function startLegacy({ host, port, dbFile, trust = {}, policy }) {
  const db = await openDatabase(dbFile);
  const server = await listen('legacy', host, port, async (req, res) => {
    const url = new URL(req.url, `http://${host}`);
    const m = /^\/asset-legacy\/([^/]+)$/.exec(url.pathname);
    if (!m) return send(res, 404, { error: 'not found' });
    const assetType = m[1];
    if (!ASSET_TYPES.has(assetType)) return send(res, 404, { error: `unknown asset type "${assetType}"` });

    if (req.method === 'GET') {
      const p = url.searchParams;
      const player = textParam(p, 'playerAddress');
      if (!ADDRESS.test(player)) throw badRequest('"playerAddress" is not an address');
      const assetId = textParam(p, 'assetId');
      const game = textParam(p, 'gameAddress');
      const limit = intParam(p, 'limit', 20, 1, MAX_LIMIT);
      const offset = intParam(p, 'offset', 0, 0, Number.MAX_SAFE_INTEGER);
      // Addresses are one identity whatever their letter case.
      const where = 'asset_type = $t AND lower(player_address) = lower($p) AND asset_id = $a AND game_address = $g';
      const bind = { $t: assetType, $p: player, $a: assetId, $g: game };
      const total = query(db, `SELECT count(*) AS n FROM legacy WHERE ${where}`, bind)[0].n;
      const rows = query(db, `SELECT asset_id, game_address, timestamp, data FROM legacy WHERE ${where} ORDER BY id LIMIT $l OFFSET $o`,
        { ...bind, $l: limit, $o: offset });
      return send(res, 200, {
        total,
        limit,
        offset,
        results: rows.map((r) => ({ assetId: r.asset_id, gameId: r.game_address, timestamp: r.timestamp, data: r.data })),
      });
    }

    if (req.method === 'POST') {
      let caller;
      try {
        caller = await callerAddress(req, trust);
      } catch (e) {
        if (e.status === 401) res.setHeader('WWW-Authenticate', 'Bearer');
        throw e;
      }
      if (!/^application\/json\b/i.test(req.headers['content-type'] || '')) throw badRequest('Content-Type must be application/json');
      let body;
      try {
        body = JSON.parse(await readBody(req));
      } catch (e) {
        if (e.status) throw e;
        throw badRequest('body is not JSON');
      }
      if (!body || typeof body !== 'object' || Array.isArray(body)) throw badRequest('body is not a JSON object');
      for (const k of ['playerAddress', 'assetId', 'gameAddress', 'data']) {
        if (typeof body[k] !== 'string' || (k !== 'data' && body[k] === '')) throw badRequest(`"${k}" must be a text`);
      }
      if (!ADDRESS.test(body.playerAddress)) throw badRequest('"playerAddress" is not an address');
      if (caller.toLowerCase() !== body.playerAddress.toLowerCase())
        throw refused(403, `the token is ${caller}'s, not "playerAddress" ${body.playerAddress}'s`);
      if (!BASE64.test(body.data)) throw badRequest('"data" is not standard Base64');
      const timestamp = new Date().toISOString();
      db.run('INSERT INTO legacy (asset_type, player_address, asset_id, game_address, data, timestamp) VALUES (?, ?, ?, ?, ?, ?)',
        [assetType, body.playerAddress, body.assetId, body.gameAddress, body.data, timestamp]);
      save(db, dbFile);
      return send(res, 201, { assetId: body.assetId, gameId: body.gameAddress, timestamp, data: body.data });
    }
    res.setHeader('Allow', 'GET, POST');
    return send(res, 405, { error: 'method not allowed' });
  }, policy);
  return { server, db };
}

module.exports = { startLegacy };
