// A static file server for the browser build, bound to 127.0.0.1 only.
// node web/serve.mjs DIR [PORT]; the end-to-end test imports serve() instead.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', // lets the browser compile while it downloads
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    let size = -1;
    try {
      if (file.startsWith(root)) size = statSync(file).isFile() ? statSync(file).size : -1;
    } catch {
      size = -1;
    }
    if (size < 0) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-cache',
    });
    createReadStream(file).pipe(response);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  try {
    const server = await serve(dir ?? '.', Number(port ?? 8080));
    console.log(`Knockball on http://127.0.0.1:${server.address().port}/`);
  } catch (e) {
    const why = e.code === 'EADDRINUSE' ? 'is in use (give another: scripts/web-serve PORT)'
      : e.code === 'EACCES' ? 'needs rights this user does not have (use one above 1023)'
        : `cannot be opened: ${e.message}`;
    console.error(`web-serve: port ${port} ${why}`);
    process.exit(1);
  }
}
