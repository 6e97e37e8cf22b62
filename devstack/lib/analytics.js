// An analytics capture endpoint in place of Mixpanel's /track: it keeps
// every track request it receives, in order, and answers as Mixpanel does
// ("1" accepted, "0" refused). GET /_dev/tracks lists them; DELETE clears.
const { readBody, send, listen } = require('./http_util');

async function startAnalytics({ host, port, token, policy }) {
  const tracks = [];
  const server = await listen('analytics', host, port, async (req, res) => {
    const url = new URL(req.url, `http://${host}`);
    if (url.pathname === '/track' && req.method === 'POST') {
      const body = await readBody(req);
      let events = null;
      try {
        events = JSON.parse(body);
      } catch {}
      const ok = Array.isArray(events) && events.length > 0 &&
        events.every((e) => e && typeof e.event === 'string' && e.properties && e.properties.token === token);
      tracks.push({ receivedAt: Date.now(), contentType: req.headers['content-type'] || null, body, accepted: ok });
      return send(res, ok ? 200 : 400, ok ? '1' : '0', 'text/plain');
    }
    if (url.pathname === '/_dev/tracks') {
      if (req.method === 'GET') return send(res, 200, tracks);
      if (req.method === 'DELETE') {
        tracks.length = 0;
        return send(res, 200, []);
      }
    }
    return send(res, 404, { error: 'not found' });
  }, policy);
  return { server, tracks };
}

module.exports = { startAnalytics };
