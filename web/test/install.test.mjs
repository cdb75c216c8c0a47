// The page as an installed web app: Chromium finds it installable, it plays offline after one
// visit, a new build takes over on the next launch and keeps the progress, it starts without a
// working IndexedDB, and how soon its first frame comes on a slow phone over a slow link.
// Run by scripts/web-test after scripts/web has built build-web/.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';

import { publish } from '../publish.mjs';
import { serve } from '../serve.mjs';
import {
  build,
  chromiumArgs,
  chromiumOnPath,
  figure,
  phoneContext,
  playIntro,
  savedToDisk,
  started,
  state,
} from './browser.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'knockball-install-'));
let served = build; // the build the server hands out
let server;
let url;
let browser; // for the contexts of one visit each
let installed; // a browser profile kept across the tests of the installed app
let page;

const version = readFileSync(join(build, 'CMakeCache.txt'), 'utf8').match(
  /^CMAKE_PROJECT_VERSION:STATIC=(.*)$/m,
)[1];

// The service worker of the page's registration in that state, or null.
const worker = (p, which) =>
  p.evaluate(async (w) => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.[w]?.state ?? null;
  }, which);

async function waitFor(check, what, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((done) => setTimeout(done, 100));
  }
  assert.fail(`${what}: not reached in ${timeout} ms`);
}

// A copy of the build that differs from it (a mark in the page), published anew.
function secondBuild() {
  const dir = join(scratch, 'second');
  const skip = /(CMakeFiles|\.a$|\.ninja|\.cmake$|CMakeCache|e2e)/;
  cpSync(build, dir, { recursive: true, preserveTimestamps: true, filter: (f) => !skip.test(f) });
  const html = join(dir, 'index.html');
  writeFileSync(html, readFileSync(html, 'utf8').replace('<head>', '<head>\n<meta name="build" content="second">'));
  return { dir, cache: publish(dir).cache };
}

// Whether the worker of that build has taken over (asked in the worker itself).
async function activeBuild(cache) {
  for (const w of installed.serviceWorkers()) {
    const seen = await w.evaluate(() => [BUILD.cache, self.serviceWorker.state]).catch(() => []);
    if (seen[0] === cache && seen[1] === 'activated') return true;
  }
  return false;
}

const buildMark = (p) =>
  p.evaluate(() => document.querySelector('meta[name=build]')?.content ?? 'first');

before(async () => {
  server = await serve(() => served);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({ executablePath: chromiumOnPath(), args: chromiumArgs });
  // A profile of its own, not an incognito one: installability is not offered in incognito.
  installed = await chromium.launchPersistentContext(join(scratch, 'profile'), {
    executablePath: chromiumOnPath(),
    args: chromiumArgs,
    ...phoneContext,
  });
  page = installed.pages()[0] ?? (await installed.newPage());
});

after(async () => {
  await installed?.close();
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

test('the manifest is valid and Chromium finds the page installable', async () => {
  await page.goto(url);
  await started(page);
  await waitFor(async () => (await worker(page, 'active')) === 'activated', 'the worker active');
  const cdp = await installed.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest parses without errors');
  const data = JSON.parse(manifest.data);
  assert.equal(data.display, 'fullscreen');
  assert.equal(data.orientation, 'landscape');
  const purposes = data.icons.map((i) => `${i.sizes} ${i.purpose}`);
  for (const want of ['192x192 any', '512x512 any', '512x512 maskable'])
    assert.ok(purposes.includes(want), `an icon ${want}: ${purposes}`);
  for (const icon of data.icons) {
    // A PNG's width and height sit at bytes 16 and 20.
    const png = readFileSync(join(build, icon.src));
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'no installability errors');
  const shown = await page.evaluate(() => document.querySelector('meta[name=version]').content);
  assert.equal(shown, version, 'the page carries the game version');
  await cdp.detach();
});

// What a first visit downloads, by the server's log: the page's files, and the installed
// app's icons only when the page asks for them (installed, or the player idle).
test('a first visit downloads what its first frame needs; the icons come later', async () => {
  const own = await serve(build);
  const asked = [];
  own.on('request', (request) => asked.push(new URL(request.url, 'http://x').pathname.slice(1)));
  const context = await browser.newContext(phoneContext);
  try {
    const p = await context.newPage();
    await p.goto(`http://127.0.0.1:${own.address().port}/`);
    await started(p);
    await waitFor(async () => (await worker(p, 'active')) === 'activated', 'the worker active');
    await p.waitForTimeout(3000);
    const manifest = JSON.parse(readFileSync(join(build, 'manifest.webmanifest'), 'utf8'));
    const later = manifest.icons.map((i) => i.src).filter((src) => !src.endsWith('-48.png'));
    const early = asked.filter((name) => later.includes(name));
    const bytes = later.reduce((sum, name) => sum + readFileSync(join(build, name)).length, 0);
    figure(`a first visit leaves the installed app's ${later.length} icons (${bytes} bytes) for later`);
    assert.deepEqual(early, [], `downloaded in the first seconds: ${asked.join(', ')}`);
    // The tab's icon comes once the files are in, and no other is asked for before it.
    const tab = await p.evaluate(() => document.getElementById('tab-icon').href);
    assert.match(tab, /\/icons\/knockball-48\.png$/);
    assert.ok(asked.includes('icons/knockball-48.png'), `the tab's icon: ${asked.join(', ')}`);
    assert.ok(!asked.includes('favicon.ico'), `no other icon: ${asked.join(', ')}`);
    await p.evaluate(() => Module.kbOffline.keepLater()); // as the page's install or idle does
    const cached = () =>
      p.evaluate(async (names) => {
        const cache = await caches.open((await caches.keys())[0]);
        const found = await Promise.all(names.map((n) => cache.match(n)));
        return found.every(Boolean);
      }, later);
    await waitFor(cached, 'the icons kept once asked for');
  } finally {
    await context.close();
    own.close();
  }
});

test('a new build takes over on the next launch and the progress stays', async () => {
  const progress = await playIntro(page).then((s) => s.saved);
  await savedToDisk(page);
  const second = secondBuild();
  served = second.dir;
  // This launch stays on its build while the new one installs beside it.
  await page.reload();
  await started(page);
  assert.equal(await buildMark(page), 'first', 'no file of the new build in a running launch');
  // Chromium looks at sw.js again up to a minute after the launch that found it.
  await waitFor(
    async () => (await worker(page, 'waiting')) === 'installed',
    'the new build installed',
    120000,
  );
  // The next launch: every page of the old build closed, the app opened again.
  await page.close();
  await waitFor(() => activeBuild(second.cache), 'the new build active once no old page is open');
  page = await installed.newPage();
  await page.goto(url);
  const s = await started(page);
  assert.equal(await buildMark(page), 'second', 'the page of the new build');
  assert.deepEqual(await page.evaluate(() => caches.keys()), [second.cache], 'only its cache');
  assert.deepEqual(s.saved, progress, 'the saved progress survives the update');
});

test('after a visit the page reloads and plays with the network off', async () => {
  await installed.setOffline(true);
  try {
    await page.reload();
    const s = await started(page);
    assert.equal(s.saved.FirstAnim, 2, 'the saved progress is there offline');
    await page.screenshot({ path: join(build, 'e2e', 'offline.png') });
  } finally {
    await installed.setOffline(false);
  }
});

// An IndexedDB that is missing, or whose open never answers (init scripts run before the page).
const brokenStorage = {
  'without IndexedDB': () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
  'with an IndexedDB that never opens': () => {
    IDBFactory.prototype.open = () => ({});
  },
};
for (const [name, breakIt] of Object.entries(brokenStorage)) {
  test(`${name}, the page plays with progress in memory and says so`, async () => {
    const context = await browser.newContext(phoneContext);
    try {
      const p = await context.newPage();
      await p.addInitScript(breakIt);
      const opened = Date.now();
      await p.goto(url);
      await started(p);
      figure(`${name}: frames after ${Date.now() - opened} ms`);
      assert.equal(await p.evaluate(() => Module.kbSave.memoryOnly), true);
      const notice = await p.evaluate(() => {
        const box = document.getElementById('notice');
        return { text: box.textContent, shown: !box.classList.contains('hidden') };
      });
      assert.ok(notice.shown && /progress/.test(notice.text), `said on screen: ${notice.text}`);
      await p.screenshot({ path: join(build, 'e2e', `memory-${name.split(' ').pop()}.png`) });
      await playIntro(p); // and the progress is kept while the page lives
    } finally {
      await context.close();
    }
  });
}

test('first frame with the CPU 4x slower and a 9 Mbit/s, 40 ms link', async () => {
  const gz = ['index.html', 'index.js', 'index.wasm', 'index.data'].map(
    (f) => readFileSync(join(build, `${f}.gz`)).length,
  );
  const total = gz.reduce((a, b) => a + b, 0);
  figure(`the four files gzipped ${(total / 1e6).toFixed(2)} MB (target at most 1.5 MB)`);
  assert.ok(total <= 1.5e6, `at most 1.5 MB gzipped: ${total} bytes`);

  const context = await browser.newContext(phoneContext);
  try {
    const p = await context.newPage();
    // Whether the wasm is compiled while it downloads.
    await p.addInitScript(() => {
      const streaming = WebAssembly.instantiateStreaming;
      WebAssembly.instantiateStreaming = (...args) =>
        streaming(...args).then((result) => ((window.kbStreamed = true), result));
    });
    const cdp = await context.newCDPSession(p);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 40,
      downloadThroughput: 9e6 / 8,
      uploadThroughput: 9e6 / 8,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await p.goto(url);
    await p.waitForFunction(() => performance.getEntriesByName('kb-first-frame').length > 0, null, {
      timeout: 60000,
    });
    const times = await p.evaluate(() => ({
      frame: performance.getEntriesByName('kb-first-frame')[0].startTime,
      bake: performance.getEntriesByName('kb-first-frame')[0].detail.bake_ms,
      wire: performance
        .getEntriesByType('resource')
        .concat(performance.getEntriesByType('navigation'))
        .reduce((sum, e) => sum + e.transferSize, 0),
      streamed: window.kbStreamed === true,
    }));
    // The first frame the game draws is its main menu: there is no loading screen before it.
    figure(
      `first frame (the main menu) ${Math.round(times.frame)} ms with the CPU 4x slower on ` +
        `9 Mbit/s, 40 ms (target within 2000 ms), of which ${Math.round(times.bake)} ms baking ` +
        `sprites and glyphs; ${(times.wire / 1e6).toFixed(2)} MB over the wire`,
    );
    assert.equal(times.streamed, true, 'the wasm compiled while downloading');
  } finally {
    await context.close();
  }
});
