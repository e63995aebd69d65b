// A static server for build/web on 127.0.0.1, for the browser tests and for
// trying the page by hand (`node tests/web/serve.js [PORT]`). The headers are
// those the shipped build needs: none beyond the types (it runs without
// threads, so no cross-origin isolation), and no caching, so a test sees the
// files just built. `offline` makes every request fail, as a cut network.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

function serve(root, port = 0) {
  const state = { offline: false, requests: [], served: 0 };  // requests asked; answers sent
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    state.requests.push(url.pathname);
    if (state.offline) { req.socket.destroy(); return; }
    state.served += 1;
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    const target = url.pathname.endsWith('/') ? path.join(file, 'index.html') : file;
    if (!target.startsWith(path.resolve(root))) { res.writeHead(403).end(); return; }
    fs.readFile(target, (error, body) => {
      if (error) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found'); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(target)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => {
    resolve({ server, state, url: `http://127.0.0.1:${server.address().port}/`,
              close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }) });
  }));
}

module.exports = { serve };

if (require.main === module) {
  const root = path.resolve(__dirname, '../../build/web');
  serve(root, Number(process.argv[2] || 8080)).then(({ url }) => console.log(`serving ${root} at ${url}`));
}
