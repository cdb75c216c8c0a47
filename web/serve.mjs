// Serves the browser build on this machine (127.0.0.1 only) with fastify's static files:
// node web/serve.mjs DIR [PORT]; the browser tests import serve() instead. Only the published
// files are handed out (web/publish.mjs names them), never the rest of the build folder, and
// only to GET and HEAD. A file goes as its .br or .gz beside it where the browser takes that
// encoding, with an ETag to revalidate by and byte ranges.
import fastifyStatic from '@fastify/static';
import Fastify from 'fastify';
import { statSync } from 'node:fs';
import { STATUS_CODES } from 'node:http';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { preloadHeader, published } from './publish.mjs';

// A request that has not come in whole by then is dropped, so slow clients hold nothing long.
const requestTimeout = 30000;

// The names a folder publishes and its page's preload hints, read again when its manifest or
// its page changes (a new build).
const listings = new Map();
const unpublished = { names: new Set(), preloads: '' };
const changed = (file) => statSync(file, { throwIfNoEntry: false })?.mtimeMs ?? 0;
function listing(dir) {
  const manifest = changed(join(dir, 'manifest.webmanifest'));
  if (!manifest) return unpublished; // not built yet
  const stamp = `${manifest} ${changed(join(dir, 'index.html'))}`;
  const known = listings.get(dir);
  if (known?.stamp === stamp) return known;
  const found = { stamp, ...unpublished };
  try {
    found.names = new Set(published(dir));
  } catch {
    // a manifest half written or damaged: nothing until it is whole
  }
  try {
    found.preloads = preloadHeader(dir);
  } catch {
    // no page yet: no hints
  }
  listings.set(dir, found);
  return found;
}

// The published file a request path names, or nothing. Names are compared as they are
// published: a path spelt otherwise (encoded, with dots, with a trailing slash) names none.
function requested(url, dir) {
  const path = url.split('?', 1)[0];
  const name = path === '/' ? 'index.html' : path.slice(1);
  return listing(dir).names.has(name) ? name : null;
}

// root: the folder served, or a function that gives it (the tests swap builds under one
// address). Resolves to the listening http.Server.
export async function serve(root, port = 0) {
  const folder = typeof root === 'function' ? root : () => root;
  const app = Fastify({ requestTimeout, return503OnClosing: false });
  await app.register(fastifyStatic, {
    root: resolve(folder()),
    serve: false,
    preCompressed: true,
    cacheControl: false,
    setHeaders: (reply) => reply.header('Cache-Control', 'no-cache'),
    // Checked after its stat and before it is opened: a FIFO would hold a thread until a writer
    // came, and a device would never end.
    onFile: (path, stat) => {
      if (!stat.isFile()) throw Object.assign(new Error('not a regular file'), { statusCode: 404 });
    },
  });
  // The status alone: a message could name the machine's folders.
  app.setErrorHandler((error, request, reply) => {
    const code = error.statusCode >= 400 && error.statusCode < 600 ? error.statusCode : 500;
    reply.code(code).type('text/plain').send(`${STATUS_CODES[code]}\n`);
  });
  app.addHook('onRequest', async (request, reply) => {
    if (request.method === 'GET' || request.method === 'HEAD') return;
    reply.code(405).header('Allow', 'GET, HEAD').type('text/plain').send('GET or HEAD only\n');
  });
  app.setNotFoundHandler((request, reply) => {
    reply.code(404).type('text/plain').send('not found\n');
  });
  app.route({
    method: ['GET', 'HEAD'],
    url: '/*',
    handler(request, reply) {
      const dir = resolve(folder());
      const name = requested(request.raw.url, dir);
      if (!name) return reply.callNotFound();
      // The page's downloads start with its response (the same hints as in its head).
      const { preloads } = listing(dir);
      if (name === 'index.html' && preloads) reply.header('Link', preloads);
      return reply.sendFile(name, dir);
    },
  });
  await app.listen({ port, host: '127.0.0.1' });
  return app.server;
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
