// Serves the built page and, at /kelto.json, the stack's SDK config for it,
// on the page's own origin so that the page needs no CORS to read either.
const fs = require('fs');
const path = require('path');
const { send, listen } = require('./http_util');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.jsonl': 'text/plain',
  '.png': 'image/png',
};

// `config` is the object the stack fills as its parts start; it is read per
// request.
async function startWeb({ host, port, dir, config, policy }) {
  const root = path.resolve(dir);
  if (!fs.existsSync(path.join(root, 'index.html')))
    throw new Error(`web: ${root} has no index.html (build the page with ./scripts/web, or pass --web-dir DIR)`);
  const server = await listen('web', host, port, async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.setHeader('Allow', 'GET, HEAD');
      return send(res, 405, { error: 'method not allowed' });
    }
    const url = new URL(req.url, `http://${host}`);
    // A rebuilt page must not be mixed with a cached one.
    res.setHeader('Cache-Control', 'no-store');
    if (url.pathname === '/kelto.json') return send(res, 200, JSON.stringify(config, null, 2) + '\n');
    let name;
    try {
      name = decodeURIComponent(url.pathname);
    } catch {
      return send(res, 400, { error: 'bad path' });
    }
    const file = path.resolve(root, '.' + (name.endsWith('/') ? name + 'index.html' : name));
    if ((file !== root && !file.startsWith(root + path.sep)) || name.includes('\0')) return send(res, 404, { error: 'not found' });
    let stat;
    try {
      stat = fs.statSync(file);
    } catch {
      return send(res, 404, { error: 'not found' });
    }
    if (!stat.isFile()) return send(res, 404, { error: 'not found' });
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Content-Length': stat.size });
    if (req.method === 'HEAD') return res.end();
    await new Promise((resolve, reject) => {
      const stream = fs.createReadStream(file);
      stream.on('error', reject);
      res.on('close', resolve);
      stream.pipe(res);
    });
  }, policy);
  return { server, root };
}

module.exports = { startWeb };
