// Plays the browser build in headless Chromium as a phone held sideways would: touch only,
// landscape, a small screen. Run by scripts/web-test after scripts/web has built build-web/.
import assert from 'node:assert/strict';
import { accessSync, constants, mkdirSync, readFileSync } from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { after, before, beforeEach, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(process.env.KB_WEB_BUILD ?? join(here, '..', '..', 'build-web'));
const artefacts = join(build, 'e2e');
const phone = { width: 844, height: 390 }; // CSS pixels of a common phone in landscape

let server;
let browser;
let page;
const problems = []; // console errors and uncaught exceptions of the page

function chromiumOnPath() {
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    const file = join(dir, 'chromium');
    try {
      accessSync(file, constants.X_OK);
      return file;
    } catch {
      // not in this folder
    }
  }
  throw new Error('chromium is not on PATH (scripts/web-deps installs it)');
}

async function state() {
  return JSON.parse(await page.evaluate(() => Module.ccall('kb_test_state', 'string', [], [])));
}

// Waits until the game's state passes the check; fails with the last state seen.
async function until(check, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await state();
    if (check(last)) return last;
    await page.waitForTimeout(50);
  }
  assert.fail(`${what}: not reached in ${timeout} ms; last state ${JSON.stringify(last)}`);
}

async function started() {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, {
    timeout: 30000,
  });
  return until((s) => s.frame > 2, 'frames running');
}

function noProblems() {
  assert.deepEqual(problems, [], 'the page reported errors');
}

function figure(text) {
  console.log(`budget: ${text}`);
}

before(async () => {
  mkdirSync(artefacts, { recursive: true });
  server = await serve(build);
  browser = await chromium.launch({
    executablePath: chromiumOnPath(),
    // WebGL on the CPU: the machine has no GPU.
    args: ['--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  const context = await browser.newContext({
    viewport: phone,
    screen: phone,
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
  page = await context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`exception: ${error.message}`));
});

beforeEach(() => {
  problems.length = 0;
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('the page loads and draws frames with no console error', async () => {
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await started();
  await page.screenshot({ path: join(artefacts, 'menu.png') });

  const firstFrame = await page.evaluate(() => {
    const mark = performance.getEntriesByName('kb-first-frame')[0];
    const load = performance.getEntriesByType('navigation')[0];
    return { frame: mark?.startTime ?? -1, load: load?.loadEventEnd ?? -1 };
  });
  assert.ok(firstFrame.frame > 0, 'the page marks its first frame');
  figure(
    `first frame ${Math.round(firstFrame.frame)} ms after navigation ` +
      `(load event at ${Math.round(firstFrame.load)} ms; target within 2000 ms)`,
  );
  const gz = (file) => gzipSync(readFileSync(join(build, file)), { level: 9 }).length;
  const code = gz('index.wasm') + gz('index.js');
  figure(`wasm + js gzipped ${(code / 1e6).toFixed(2)} MB (target under 1.5 MB)`);
  figure(`content and font (index.data) gzipped ${(gz('index.data') / 1e6).toFixed(2)} MB`);

  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return {
      canvas: [canvas.clientWidth, canvas.clientHeight],
      touchAction: getComputedStyle(canvas).touchAction,
      rotateHint: getComputedStyle(document.getElementById('rotate')).display,
    };
  });
  assert.deepEqual(layout.canvas, [phone.width, phone.height], 'the game fills the screen');
  assert.equal(layout.touchAction, 'none');
  assert.equal(layout.rotateHint, 'none', 'no rotate hint in landscape');
  noProblems();
});

test('held upright, the phone shows the rotate hint', async () => {
  await page.setViewportSize({ width: phone.height, height: phone.width });
  const shown = await page.evaluate(
    () => getComputedStyle(document.getElementById('rotate')).display,
  );
  await page.setViewportSize(phone);
  assert.equal(shown, 'flex');
  noProblems();
});
