// A development identity issuer. It serves its signing keys as a JWKS and a
// login page; signing in there returns an id token, signed with a key made
// at start, to the page's success_url in the query parameter "token".
//
// success_url must be the game's own return: the native loopback listener
// (http on 127.0.0.1 or localhost, under /auth/), an allowed app scheme, or
// a page on the stack's web origin. A login page that hands tokens to any
// address would leak them.
const crypto = require('crypto');
const jose = require('jose');
const { readBody, send, listen } = require('./http_util');

function escapeHtml(s) {
  return String(s).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);
}

const LOOPBACK = new Set(['127.0.0.1', 'localhost', '[::1]']);

function redirectAllowed(target, { allowedSchemes = [], webOrigin = null } = {}) {
  let u;
  try {
    u = new URL(target);
  } catch {
    return false;
  }
  // Userinfo would let "http://127.0.0.1:80@evil/" read as loopback to a person.
  if (u.username || u.password) return false;
  if (webOrigin && u.origin === webOrigin) return true;
  if (u.protocol === 'http:') return LOOPBACK.has(u.hostname) && u.pathname.startsWith('/auth/');
  return allowedSchemes.includes(u.protocol.replace(/:$/, ''));
}

function withToken(target, token) {
  const sep = target.includes('?') ? '&' : '?';
  // The token is Base64url and dots: it needs no escaping.
  return `${target}${sep}token=${token}`;
}

function loginPage({ successUrl, gameId, players, error }) {
  const options = players
    .map((p, i) => `<option value="${escapeHtml(p.id)}"${i === 0 ? ' selected' : ''}>${escapeHtml(p.name)} (${escapeHtml(p.email)})</option>`)
    .join('');
  return `<!doctype html>
<html><head><meta charset="utf-8"><title>Kelto development login</title></head>
<body>
<h1>Kelto development login</h1>
${error ? `<p style="color:red">${escapeHtml(error)}</p>` : ''}
<form method="post" action="/login/">
<input type="hidden" name="success_url" value="${escapeHtml(successUrl)}">
<input type="hidden" name="game_id" value="${escapeHtml(gameId)}">
<p><label>Player <select name="player">${options}</select></label></p>
<p><label>Or a public key (hex) <input name="public_key" size="70"></label></p>
<p><button type="submit">Sign in</button></p>
</form>
</body></html>`;
}

async function startIdentity({ host, port, issuer, alg, players, allowedRedirectSchemes, tokenLifetimeSeconds, policy = {} }) {
  const returns = { allowedSchemes: allowedRedirectSchemes, webOrigin: policy.web || null };
  const { publicKey, privateKey } = await jose.generateKeyPair(alg, { extractable: true });
  const kid = crypto.randomBytes(8).toString('hex');
  const jwk = { ...(await jose.exportJWK(publicKey)), kid, alg, use: 'sig' };

  async function issue(player, gameId) {
    return new jose.SignJWT({
      nonce: crypto.randomBytes(12).toString('hex'),
      wallets: [{ public_key: player.publicKey, type: 'hex', curve: 'secp256k1' }],
      email: player.email,
      name: player.name,
      profileImage: player.profileImage || '',
    })
      .setProtectedHeader({ alg, kid, typ: 'JWT' })
      .setIssuer(issuer)
      .setAudience(gameId || 'kelto')
      .setJti(crypto.randomUUID())
      .setIssuedAt()
      .setExpirationTime(Math.floor(Date.now() / 1000) + tokenLifetimeSeconds)
      .sign(privateKey);
  }

  const server = await listen('identity', host, port, async (req, res) => {
    const url = new URL(req.url, `http://${host}`);
    if (url.pathname === '/.well-known/jwks.json' && req.method === 'GET') return send(res, 200, { keys: [jwk] });
    if (url.pathname !== '/login/' && url.pathname !== '/login') return send(res, 404, { error: 'not found' });

    if (req.method === 'GET') {
      const successUrl = url.searchParams.get('success_url') || '';
      const gameId = url.searchParams.get('game_id') || '';
      if (!redirectAllowed(successUrl, returns))
        return send(res, 400, loginPage({ successUrl: '', gameId, players: [], error: 'success_url is missing or not an allowed return address' }), 'text/html; charset=utf-8');
      return send(res, 200, loginPage({ successUrl, gameId, players }), 'text/html; charset=utf-8');
    }
    if (req.method === 'POST') {
      const form = new URLSearchParams(await readBody(req, 64 * 1024));
      const successUrl = form.get('success_url') || '';
      const gameId = form.get('game_id') || '';
      if (!redirectAllowed(successUrl, returns)) return send(res, 400, { error: 'success_url is not an allowed return address' });
      const key = (form.get('public_key') || '').trim();
      let player;
      if (key) {
        if (!/^(0x)?([0-9a-fA-F]{66}|[0-9a-fA-F]{130})$/.test(key)) return send(res, 400, { error: 'public_key is not a SEC public key in hex' });
        player = { publicKey: key.replace(/^0x/, ''), name: 'Guest', email: 'guest@kelto.dev' };
      } else {
        player = players.find((p) => p.id === form.get('player'));
        if (!player) return send(res, 400, { error: 'unknown player' });
      }
      const token = await issue(player, gameId);
      res.writeHead(302, { Location: withToken(successUrl, token), 'Content-Length': 0 });
      return res.end();
    }
    res.setHeader('Allow', 'GET, POST');
    return send(res, 405, { error: 'method not allowed' });
  }, { ...policy, own: issuer });
  return { server, jwk, issue };
}

module.exports = { startIdentity, redirectAllowed };
