// Shortens the names in the page's script (index.js), in place: the runtime's code, the file
// packager's and the page's own pre-js files keep their long names after emscripten's
// minifier, which a slow link and a slow phone's parser pay for. Only the names go (terser's
// mangling, with nothing else rewritten): every name but Module, which the page's shell makes
// before the script runs; the rest is reached only from inside the script, or as a property of
// Module, whose names stay. node web/shorten.mjs FILE
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

// Debian's terser (node-terser, installed by scripts/web-deps), found through NODE_PATH among
// the system's modules, as emscripten finds its acorn.
const require = createRequire(import.meta.url);
const { minify } = require('terser');

const file = process.argv[2];
if (!file) {
  console.error('usage: node web/shorten.mjs FILE');
  process.exit(2);
}
const source = readFileSync(file, 'utf8');
const result = await minify(source, {
  compress: false,
  mangle: { toplevel: true, reserved: ['Module'] },
  format: { comments: false },
});
writeFileSync(file, result.code);
console.log(`shorten: ${file} ${source.length} -> ${result.code.length} bytes`);
