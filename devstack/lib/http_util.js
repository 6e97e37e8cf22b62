// Small helpers for the loopback HTTP services.
const http = require('http');

function readBody(req, limit = 1 << 20) {
  return new Promise((resolve, reject) => {
    let size = 0;
    const chunks = [];
    req.on('data', (c) => {
      size += c.length;
      if (size > limit) {
        reject(Object.assign(new Error('body too large'), { status: 413 }));
        req.destroy();
        return;
      }
      chunks.push(c);
    });
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

function send(res, status, body, type = 'application/json') {
  const text = typeof body === 'string' ? body : JSON.stringify(body);
  res.writeHead(status, { 'Content-Type': type, 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}


const ALLOW_METHODS = 'GET, POST, DELETE, OPTIONS';
const ALLOW_HEADERS = 'Authorization, Content-Type';

// Which browser origins may call a service: `policy.web` is the page's origin
// (unset when no page is served) and gets CORS; `policy.own` is the service's
// own origin, whose pages (the issuer's login form) post back to it. Any other
// Origin is refused outright, so that a page elsewhere cannot even trigger a
// write whose answer it could not read. Requests without an Origin (the SDK,
// curl, a top-level navigation) pass. True when the request was answered here.
function guardOrigin(req, res, policy) {
  const origin = req.headers.origin;
  if (origin === undefined) return false;
  if (policy.own && origin === policy.own) return false;
  if (!policy.web || origin !== policy.web) {
    const why = policy.web
      ? `this stack answers browsers from ${policy.web} only`
      : 'this stack serves no page (start it with --web PORT or --web-origin ORIGIN)';
    send(res, 403, { error: `origin "${origin}" refused: ${why}` });
    return true;
  }
  res.setHeader('Access-Control-Allow-Origin', origin);
  res.setHeader('Vary', 'Origin');
  res.setHeader('Access-Control-Expose-Headers', 'WWW-Authenticate');
  if (req.method === 'OPTIONS' && req.headers['access-control-request-method']) {
    res.writeHead(204, {
      'Access-Control-Allow-Methods': ALLOW_METHODS,
      'Access-Control-Allow-Headers': ALLOW_HEADERS,
      'Access-Control-Max-Age': '600',
      'Content-Length': 0,
    });
    res.end();
    return true;
  }
  return false;
}

// Starts `handler` on host:port; handler errors become 500 (or their .status).
// `policy` screens browser origins first (guardOrigin).
function listen(name, host, port, handler, policy = {}) {
  const server = http.createServer(async (req, res) => {
    try {
      if (guardOrigin(req, res, policy)) return;
      await handler(req, res);
    } catch (e) {
      if (!res.headersSent) send(res, e.status || 500, { error: String(e.message || e) });
      else res.end();
    }
  });
  server.keepAliveTimeout = 30000;
  return new Promise((resolve, reject) => {
    server.once('error', (e) => reject(Object.assign(new Error(`${name}: cannot listen on ${host}:${port}: ${e.message}`), { code: e.code })));
    server.listen(port, host, () => resolve(server));
  });
}

function close(server) {
  return new Promise((resolve) => {
    if (!server) return resolve();
    server.close(() => resolve());
    if (server.closeAllConnections) server.closeAllConnections();
  });
}

module.exports = { readBody, send, listen, close, guardOrigin };
