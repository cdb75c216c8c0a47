// Finishes a browser build for serving: writes sw.js, the service worker with the SHA-256 of
// every file of the build, a cache name made of them and the files it keeps only later (the
// icons but the tab's: an installed app's), then a .gz and a .br beside each
// file that compresses. node web/publish.mjs DIR; the end-to-end test imports publish().
import { createHash } from 'node:crypto';
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));
const page = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest'];
const compressed = [...page, 'sw.js'];

const sha256 = (data) => createHash('sha256').update(data).digest('hex');

// A compressed copy newer than its file is kept: brotli's best takes seconds on the wasm.
function fresh(copy, file) {
  try {
    return statSync(copy).mtimeMs >= statSync(file).mtimeMs;
  } catch {
    return false;
  }
}

// The icons the manifest names (the page's own icon is one of them).
function icons(dir) {
  const manifest = JSON.parse(readFileSync(join(dir, 'manifest.webmanifest'), 'utf8'));
  return manifest.icons.map((icon) => icon.src);
}

// The files of the page and its icons: what the service worker keeps.
function cached(dir) {
  return [...page, ...icons(dir)];
}

// Every file a web server hands out: those and the service worker. The rest of the folder is
// the build's own (its cache, compile commands, libraries).
export function published(dir) {
  return [...cached(dir), 'sw.js'];
}

// The page's preload hints (index.html's <link rel="preload">) as the value of a Link response
// header: a browser starts those downloads as the page's response comes in, before it has made
// the page's document and parsed its head (tens of milliseconds on a slow phone).
export function preloadHeader(dir) {
  const html = readFileSync(join(dir, 'index.html'), 'utf8');
  return [...html.matchAll(/<link rel="preload"([^>]*)>/g)]
    .map(([, attributes]) => {
      const field = (name) => attributes.match(new RegExp(`\\s${name}="([^"]*)"`))?.[1];
      const parts = [`<${field('href')}>`, 'rel=preload', `as=${field('as')}`];
      if (field('type')) parts.push(`type="${field('type')}"`);
      if (/\scrossorigin\b/.test(attributes)) parts.push('crossorigin');
      return parts.join('; ');
    })
    .join(', ');
}

export function publish(dir) {
  const files = {};
  for (const name of cached(dir))
    files[name] = sha256(readFileSync(join(dir, name)));
  // The tab's icon, which the page shows once its files are in.
  const html = readFileSync(join(dir, 'index.html'), 'utf8');
  const tab = [...html.matchAll(/<link rel="icon"[^>]* data-icon="([^"]+)"/g)].map((m) => m[1]);
  const later = icons(dir).filter((name) => !tab.includes(name));
  const build = { cache: `knockball-${sha256(JSON.stringify(files)).slice(0, 16)}`, files, later };
  const worker = readFileSync(join(here, 'sw.js'), 'utf8');
  writeFileSync(join(dir, 'sw.js'), `const BUILD = ${JSON.stringify(build, null, 1)};\n${worker}`);
  for (const name of compressed) {
    const file = join(dir, name);
    if (fresh(`${file}.gz`, file) && fresh(`${file}.br`, file)) continue;
    const data = readFileSync(file);
    writeFileSync(`${file}.gz`, gzipSync(data, { level: 9 }));
    const br = { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: data.length };
    writeFileSync(`${file}.br`, brotliCompressSync(data, { params: br }));
  }
  return build;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const build = publish(process.argv[2] ?? '.');
  console.log(`publish: ${Object.keys(build.files).length} files, cache ${build.cache}`);
}
