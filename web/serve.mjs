// A static file server for the browser build, bound to 127.0.0.1 only.
// node web/serve.mjs DIR [PORT]; the end-to-end tests import serve() instead. A file is sent
// as its .br or .gz beside it (web/publish.mjs writes them) where the browser takes that
// encoding; an ETag lets the browser and the service worker revalidate instead of download.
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
  '.webmanifest': 'application/manifest+json',
};
const encodings = [
  ['br', '.br'],
  ['gzip', '.gz'],
];

function fileInfo(file) {
  try {
    const info = statSync(file);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// The file to send for this request: the compressed copy the browser accepts, or the file.
function pick(file, accepted) {
  for (const [encoding, suffix] of encodings) {
    const info = accepted.has(encoding) ? fileInfo(file + suffix) : null;
    if (info) return { path: file + suffix, info, encoding };
  }
  const info = fileInfo(file);
  return info ? { path: file, info, encoding: null } : null;
}

function acceptedEncodings(request) {
  const header = request.headers['accept-encoding'] ?? '';
  return new Set(
    header
      .split(',')
      .map((part) => part.trim().split(';'))
      .filter(([, q]) => !q || Number(q.trim().replace(/^q=/, '')) > 0)
      .map(([name]) => name.trim()),
  );
}

// root: the folder served, or a function that gives it (the tests swap builds under one
// address).
export function serve(root, port = 0) {
  const folder = typeof root === 'function' ? root : () => root;
  const server = createServer((request, response) => {
    const base = resolve(folder());
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    const sent = file.startsWith(base) ? pick(file, acceptedEncodings(request)) : null;
    if (!sent) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const tag = `"${sent.info.size.toString(36)}-${sent.info.mtimeMs.toString(36)}"`;
    const headers = {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: tag,
      Vary: 'Accept-Encoding',
    };
    if (sent.encoding) headers['Content-Encoding'] = sent.encoding;
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    response.writeHead(200, { ...headers, 'Content-Length': sent.info.size });
    if (request.method === 'HEAD') response.end();
    else createReadStream(sent.path).pipe(response);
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
