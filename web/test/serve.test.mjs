// The page's server (web/serve.mjs) under hostile requests, headers, file states and clients:
// every answer is checked, and afterwards it still serves with its descriptors given back.
// Needs no browser build: it serves a small published folder made here.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
  chmodSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync,
} from 'node:fs';
import { request } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, gzipSync } from 'node:zlib';

import { serve } from '../serve.mjs';

const parent = mkdtempSync(join(tmpdir(), 'kb-serve-'));
const site = join(parent, 'build-web');
let server;
let port;

// A published folder: the page's files, the icons its manifest names, the service worker, and
// what a build tree also holds beside them.
function makeSite() {
  mkdirSync(join(site, 'icons'), { recursive: true });
  const manifest = { icons: ['a', 'fifo', 'loop', 'folder', 'locked'].map((n) => ({ src: `icons/${n}.png` })) };
  const files = {
    'index.html': '<!doctype html><title>page</title><link rel="preload" href="index.js" as="script">'
      + '<link rel="preload" href="index.wasm" as="fetch" type="application/wasm" crossorigin>',
    'index.js': 'console.log("page");\n'.repeat(200),
    'index.wasm': Buffer.alloc(8 << 20, 7), // big enough that a download is cut in the middle
    'index.data': 'data',
    'manifest.webmanifest': JSON.stringify(manifest),
    'sw.js': 'self.x = 1;',
    'icons/a.png': 'png',
    'icons/locked.png': 'png',
    'CMakeCache.txt': 'the build tree',
    'compile_commands.json': '[]',
    'libkb_platform.a': 'archive',
  };
  for (const [name, data] of Object.entries(files)) writeFileSync(join(site, name), data);
  writeFileSync(join(site, 'index.js.gz'), gzipSync(files['index.js']));
  writeFileSync(join(site, 'index.js.br'), brotliCompressSync(files['index.js']));
  execFileSync('mkfifo', [join(site, 'icons/fifo.png')]);
  symlinkSync('loop.png', join(site, 'icons/loop.png'));
  mkdirSync(join(site, 'icons/folder.png'));
  chmodSync(join(site, 'icons/locked.png'), 0); // unreadable, unless the tests run as root
  // A sibling whose name starts like the served folder's.
  mkdirSync(join(parent, 'build-web-x'));
  writeFileSync(join(parent, 'build-web-x', 'f'), 'a sibling folder');
}

// One request; resolves to the status, the headers and the body (not decoded).
function get(path, { method = 'GET', headers = {} } = {}) {
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers }, (res) => {
      const parts = [];
      res.on('data', (part) => parts.push(part));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', fail);
    req.end();
  });
}

// Text sent as it stands, for requests a client library would refuse to make; the status line
// that comes back, or '' when the server closes without one.
function raw(text) {
  return new Promise((done) => {
    const socket = connect(port, '127.0.0.1', () => socket.end(text));
    let answer = '';
    socket.on('data', (d) => (answer += d));
    socket.on('close', () => done(answer.split('\r\n', 1)[0]));
    socket.on('error', () => {});
  });
}

// Starts a download of the big file and drops the connection once its first bytes are in.
function abortedDownload() {
  return new Promise((done) => {
    const req = request({ host: '127.0.0.1', port, path: '/index.wasm' }, (res) => {
      res.once('data', () => {
        req.destroy();
        done();
      });
    });
    req.on('error', () => {});
    req.end();
  });
}

const descriptors = () => readdirSync('/proc/self/fd').length;

async function descriptorsBackTo(count) {
  const end = Date.now() + 10000;
  while (descriptors() > count && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
  return descriptors();
}

before(async () => {
  makeSite();
  server = await serve(site);
  port = server.address().port;
});

after(() => {
  server?.close();
  server?.closeAllConnections();
  rmSync(parent, { recursive: true, force: true });
});

test('the published files are served, compressed where the client takes it', async () => {
  const page = await get('/');
  assert.equal(page.status, 200);
  assert.match(page.headers['content-type'], /^text\/html/);
  assert.equal((await get('/index.wasm', { method: 'HEAD' })).headers['content-type'], 'application/wasm');
  for (const [accepted, encoding] of [['br, gzip', 'br'], ['gzip', 'gzip'], ['identity', undefined], ['br;q=0, gzip', 'gzip']]) {
    const js = await get('/index.js', { headers: { 'accept-encoding': accepted } });
    assert.equal(js.status, 200, accepted);
    assert.equal(js.headers['content-encoding'], encoding, accepted);
    assert.match(js.headers['content-type'], /javascript/, accepted);
    assert.match(js.headers.vary, /accept-encoding/i, accepted);
  }
  // The page's preload hints go with its response, and with nothing else.
  assert.equal(page.headers.link,
    '<index.js>; rel=preload; as=script, <index.wasm>; rel=preload; as=fetch; type="application/wasm"; crossorigin');
  assert.equal((await get('/index.js')).headers.link, undefined);
  const tag = page.headers.etag;
  assert.ok(tag, 'an ETag');
  assert.equal((await get('/', { headers: { 'if-none-match': tag } })).status, 304);
  const part = await get('/index.wasm', { headers: { range: 'bytes=10-19' } });
  assert.equal(part.status, 206);
  assert.equal(part.body.length, 10);
  const head = await get('/index.wasm', { method: 'HEAD' });
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
});

test('every hostile request is answered and nothing outside the published files is served', async () => {
  const cases = [
    // malformed escapes
    ['/%', 400], ['/%c0%ae', 400], ['/%E0%A4%A', 400], ['/index.js%00', 404],
    // out of the folder, into a sibling, the build tree
    ['/..%2fbuild-web-x%2ff', 404], ['/../build-web-x/f', 404], ['/%2e%2e/build-web-x/f', 404],
    ['/icons/../index.html', 404], ['//index.html', 404], ['/CMakeCache.txt', 404],
    ['/compile_commands.json', 404], ['/libkb_platform.a', 404], ['/index.js.gz', 404],
    ['/icons/', 404], ['/index.html/', 404],
    // published names whose files are not regular, readable files
    ['/icons/fifo.png', 404], ['/icons/folder.png', 404], ['/icons/loop.png', 500],
    ['/icons/locked.png', process.getuid() === 0 ? 200 : 500],
  ];
  for (const [path, status] of cases) {
    const answer = await get(path);
    assert.equal(answer.status, status, path);
    if (status >= 400) assert.doesNotMatch(answer.body.toString(), /kb-serve-|\/tmp/, `${path} names no folder`);
  }
  for (const method of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS']) {
    const answer = await get('/index.html', { method });
    assert.equal(answer.status, 405, method);
    assert.equal(answer.headers.allow, 'GET, HEAD', method);
  }
  const headers = [
    { range: 'bytes=50-2' }, { range: 'bytes=99999999999-' }, { range: 'bytes=-0' }, { range: 'lines=1-2' },
    { range: 'bytes=0-1,2-3,' + '4-5,'.repeat(1000) + '6-7' },
    { 'accept-encoding': 'br;q=x, *;q=-1, ' + 'gzip;'.repeat(500) },
    { 'if-none-match': '*' }, { 'if-modified-since': 'never' },
  ];
  for (const h of headers) {
    const answer = await get('/index.wasm', { headers: h });
    assert.ok([200, 206, 304, 400, 416].includes(answer.status), `${JSON.stringify(h).slice(0, 60)}: ${answer.status}`);
  }
  assert.match(await raw(`GET / HTTP/1.1\r\nHost: x\r\nX: ${'y'.repeat(70000)}\r\n\r\n`), /^HTTP\/1.1 431/);
  assert.match(await raw('GET /index.html\x00 HTTP/1.1\r\n\r\n'), /^(HTTP\/1.1 400 |$)/);
  assert.match(await raw('NOT A REQUEST\r\n\r\n'), /^(HTTP\/1.1 400 |$)/);
});

test('aborted downloads give their descriptors back and the server serves on', async () => {
  await get('/index.wasm'); // the first download opens what the server keeps open for good
  const before = descriptors();
  for (let round = 0; round < 10; ++round) await Promise.all(Array.from({ length: 30 }, abortedDownload));
  assert.ok((await descriptorsBackTo(before)) <= before, `${descriptors()} descriptors open, ${before} before`);
  assert.equal((await get('/')).status, 200);
  assert.equal((await get('/index.wasm')).body.length, 8 << 20);
});
