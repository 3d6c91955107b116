// A small static file server for the built page, on this machine only.
//   node serve.cjs [FOLDER] [PORT]   serves FOLDER (default: the page beside the default build)
//                                    at http://localhost:PORT/ (default 8000) until stopped
// The browser test starts it in-process through startServer.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

// Resolves with the listening server; port 0 takes any free port (server.address().port).
function startServer(root, port, host = '127.0.0.1') {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(base, name);
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(request.method === 'HEAD' ? undefined : data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {startServer};

if (require.main === module) {
  const root = process.argv[2] || path.join(__dirname, '..', 'build-web', 'site');
  const port = Number(process.argv[3] || 8000);
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: no page in ${root} (build it first: web/build.sh)`);
    process.exit(1);
  }
  startServer(root, port, 'localhost').then(
      () => console.log(`Serving ${root} at http://localhost:${port}/ (Ctrl+C stops)`),
      (error) => {
        console.error(`serve: ${error.message}`);
        process.exit(1);
      });
}
