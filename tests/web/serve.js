// A static file server for the built page on a free loopback port.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream", ".jsonl": "text/plain" };

// `extra` maps a first path segment to a folder of its own ("rec" -> /tmp/x).
function serve(root, extra = {}) {
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
      const [, first, ...rest] = name.split("/");
      const base = extra[first] ? extra[first] : root;
      const within = extra[first] ? "/" + rest.join("/") : name;
      const file = path.join(base, path.normalize(within === "/" ? "/index.html" : within));
      if (!file.startsWith(base) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
        res.writeHead(404);
        res.end();
        return;
      }
      const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" };
      // The page's files carry their date and answer "not modified" as from
      // any static server (python's http.server too): the browser keeps them,
      // and with the .wasm the code it compiled. The extra folders' files are
      // written while tests run.
      if (!extra[first]) {
        const modified = Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000;
        const since = Date.parse(req.headers["if-modified-since"] || "");
        if (since >= modified) {
          res.writeHead(304);
          res.end();
          return;
        }
        headers["Last-Modified"] = new Date(modified).toUTCString();
      }
      res.writeHead(200, headers);
      fs.createReadStream(file).pipe(res);
    });
    server.listen(0, "127.0.0.1", () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

module.exports = { serve };
