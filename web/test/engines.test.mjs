// Plays the page in the three engines that phones run: Chromium, Gecko and WebKit (every
// browser on an iPhone). In each: the first frame, level 1 played and cleared, progress kept
// over a reload, a hidden page paused and muted, sound only after the first touch, offline
// play from the service worker, and the menu as Chromium draws it. Prints each engine's
// first-frame time and frame rate, and a table of the results side by side. An engine that
// cannot run a check says which and why in one line. Run by scripts/web-test.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, describe, test } from 'node:test';

import { serve } from '../serve.mjs';
import { build, figure, setPageHidden } from './browser.mjs';
import { engines, viewport } from './engines.mjs';
import { decodePng, pictureDifference } from './png.mjs';

const artefacts = join(build, 'e2e', 'engines');
mkdirSync(artefacts, { recursive: true });
const results = {}; // engine -> check -> 'ok' | 'FAIL' | 'skip: why'
const figures = {}; // engine -> { first, fps }
const checks = [
  'first frame',
  'menu as in Chromium',
  'sound after first touch',
  'level 1 cleared',
  'progress after reload',
  'hidden: paused, muted',
  'service worker, offline',
];

const state = (d) => d.run(() => JSON.parse(Module.ccall('kb_test_state', 'string', [], [])));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function until(d, check, what, timeout = 20000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    try {
      last = await state(d);
      if (check(last)) return last;
    } catch {
      // the page is loading
    }
    await sleep(100);
  }
  assert.fail(`${what}: not reached in ${timeout} ms; last state ${JSON.stringify(last)}`);
}

const started = (d) => until(d, (s) => s.frame > 2, 'frames running', 60000);
const control = (s, test) => s.controls.find(test);
const named = (name) => (c) => c.name === name;
// The page's size in CSS pixels now: a first tap may have made it full screen.
const pageSize = (d) => d.run(() => ({ width: innerWidth, height: innerHeight }));
const centre = (c, size) => ({ x: (c.x + c.w / 2) * size.width, y: (c.y + c.h / 2) * size.height });

// The audio context SDL opened for the game's sound, or 'none'.
const audioState = (d) => d.run(() => globalThis.Module?.SDL2?.audioContext?.state ?? 'none');

// Frames per second over some seconds of play.
async function frameRate(d, seconds) {
  await d.run(() => {
    window.kbFrames = { n: 0, start: performance.now() };
    Module.postMainLoop = () => {
      window.kbFrames.n += 1;
    };
  });
  await sleep(seconds * 1000);
  return d.run(() => {
    Module.postMainLoop = undefined;
    return (window.kbFrames.n * 1000) / (performance.now() - window.kbFrames.start);
  });
}

// One check of one engine: its result goes into the table; a skip says why in one line.
function check(engine, name, body) {
  test(`${engine}: ${name}`, async (t) => {
    const skip = (why) => {
      results[engine][name] = `skip: ${why}`;
      t.skip(`${engine} cannot run "${name}": ${why}`);
    };
    try {
      await body(skip);
      results[engine][name] ??= 'ok';
    } catch (error) {
      results[engine][name] = 'FAIL';
      throw error;
    }
  });
}

// KB_ENGINES=Gecko,WebKit runs only those (Chromium's menu is the reference: it runs first).
const chosen = process.env.KB_ENGINES?.split(',') ?? Object.keys(engines);

for (const engine of chosen) {
  describe(engine, { concurrency: 1 }, () => {
    let d;
    let server;
    let url;
    results[engine] = {};
    figures[engine] = {};

    after(async () => {
      await d?.close();
      server?.closeAllConnections?.();
      server?.close();
    });

    check(engine, 'first frame', async () => {
      server = await serve(build);
      url = `http://127.0.0.1:${server.address().port}/`;
      d = await engines[engine]();
      await d.goto(url);
      await started(d);
      const first = await d.run(() => performance.getEntriesByName('kb-first-frame')[0]?.startTime ?? -1);
      assert.ok(first > 0, 'the page marks its first frame');
      figures[engine].first = first;
      figure(`${engine} ${d.version}: first frame ${Math.round(first)} ms after navigation start`);
    });

    check(engine, 'menu as in Chromium', async () => {
      const menu = await until(d, (s) => control(s, named('Play')), 'the play button');
      await sleep(1500); // the menu's entrance has settled
      const file = join(artefacts, `menu-${engine.toLowerCase()}.png`);
      await d.screenshot(file);
      const picture = decodePng(readFileSync(file));
      assert.deepEqual([picture.width, picture.height], [viewport.width, viewport.height]);
      if (engine === 'Chromium') return;
      const reference = decodePng(readFileSync(join(artefacts, 'menu-chromium.png')));
      const diff = pictureDifference(picture, reference);
      figure(
        `${engine}: menu against Chromium's, mean difference ${diff.mean.toFixed(2)} of 255, ` +
          `${(diff.farShare * 100).toFixed(2)} % of pixels far apart`,
      );
      assert.ok(menu.saved.FirstAnim === -1, 'a first run');
      // The menu's buttons pulse and its lights drift: no two engines catch the same moment.
      assert.ok(diff.mean < 6 && diff.farShare < 0.03, JSON.stringify(diff));
    });

    check(engine, 'sound after first touch', async (skip) => {
      const before = await audioState(d);
      const menu = await state(d);
      const play = centre(control(menu, named('Play')), await pageSize(d));
      await d.tap(play.x, play.y);
      await until(d, (s) => s.saved.FirstAnim === 2, 'the intro shown after the first Play');
      const end = Date.now() + 5000;
      let now = await audioState(d);
      while (now !== 'running' && Date.now() < end) {
        await sleep(100);
        now = await audioState(d);
      }
      // Headless Chromium lets sound play without a gesture, whatever it is told; the others
      // hold it until one, as phones do.
      figure(`${engine}: audio ${before} before the first touch, ${now} after it`);
      if (now === 'none') return skip('the page opened no audio context (no sound device)');
      if (engine === 'Gecko' && now === 'suspended')
        return skip('headless Firefox here has no audio output: no AudioContext of it ever runs');
      if (engine !== 'Chromium') assert.notEqual(before, 'running', 'no sound before a touch');
      assert.equal(now, 'running', 'the sound plays after the first touch');
    });

    check(engine, 'level 1 cleared', async () => {
      // Straight into the level (the map's taps are e2e.test.mjs's), then played by touch.
      const entered = await d.run(() => Module.ccall('kb_test_enter_level', 'number', ['number'], [1]));
      assert.equal(entered, 1);
      const level = await until(
        d,
        (s) => s.ball && s.controls.some((c) => c.kind === 'stick'),
        'level 1 in play',
      );
      await sleep(2500); // the loading overlay, which takes every touch, goes
      const stick = level.controls.find((c) => c.kind === 'stick');
      const size = await pageSize(d);
      const from = centre(stick, size);
      const to = { x: from.x + stick.w * size.width, y: from.y };
      const began = Date.now();
      // The level's replay holds right for 646 fixed steps: about 11 s.
      await d.drag(from, to, 14000);
      const cleared = await until(d, (s) => s.saved.SaveData >= 2, 'level 2 opened', 20000);
      figure(
        `${engine}: level 1 cleared by ${d.input} in ${((Date.now() - began) / 1000).toFixed(1)} s`,
      );
      assert.ok(cleared.saved.SaveData >= 2);
    });

    check(engine, 'progress after reload', async () => {
      await d.run(
        () =>
          new Promise((done) => {
            const poll = () =>
              Module.kbSave.syncs > 0 && !Module.kbSave.busy ? done(true) : setTimeout(poll, 50);
            poll();
          }),
      );
      const progress = (await state(d)).saved;
      await d.reload();
      const again = await started(d);
      assert.deepEqual(again.saved, progress);
    });

    check(engine, 'hidden: paused, muted', async () => {
      const entered = await d.run(() => Module.ccall('kb_test_enter_level', 'number', ['number'], [1]));
      assert.equal(entered, 1);
      await until(d, (s) => s.ball && !s.paused, 'level 1 in play');
      const tap = centre({ x: 0.5, y: 0.1, w: 0, h: 0 }, await pageSize(d));
      await d.tap(tap.x, tap.y); // the gesture that lets the sound play
      figures[engine].fps = await frameRate(d, 3);
      figure(`${engine}: ${figures[engine].fps.toFixed(1)} frames per second in level 1`);
      const setHidden = (hidden) => d.run(setPageHidden, hidden);
      const playing = await state(d);
      await setHidden(true);
      const hidden = await state(d);
      await setHidden(false);
      assert.equal(hidden.paused, true, 'paused as soon as the page is hidden');
      if (playing.sound.open) assert.equal(hidden.sound.muted, true, 'muted while hidden');
      await until(d, (s) => control(s, named('PauseContinue')), 'the pause panel');
    });

    check(engine, 'service worker, offline', async () => {
      const active = await d.run(async () => {
        if (!('serviceWorker' in navigator)) return 'no service workers';
        const end = performance.now() + 30000;
        while (performance.now() < end) {
          const r = await navigator.serviceWorker.getRegistration();
          if (r?.active?.state === 'activated') return 'activated';
          await new Promise((done) => setTimeout(done, 100));
        }
        return `not activated: ${Module.kbOffline.worker}`;
      });
      assert.equal(active, 'activated');
      server.closeAllConnections();
      server.close();
      await d.reload();
      await started(d);
      await until(d, (s) => control(s, named('Play')), 'the menu, offline');
    });
  });
}

after(() => {
  const width = Math.max(...checks.map((c) => c.length)) + 2;
  const columns = chosen;
  const cell = (text) => String(text).padEnd(24);
  const lines = [
    `${''.padEnd(width)}${columns.map(cell).join('')}`,
    ...checks.map(
      (c) =>
        `${c.padEnd(width)}${columns.map((e) => cell(results[e]?.[c]?.split(':')[0] ?? 'not run')).join('')}`,
    ),
    `${'first frame, ms'.padEnd(width)}${columns.map((e) => cell(Math.round(figures[e]?.first ?? 0))).join('')}`,
    `${'frames per second'.padEnd(width)}${columns.map((e) => cell((figures[e]?.fps ?? 0).toFixed(1))).join('')}`,
  ];
  const skips = chosen.flatMap((e) =>
    checks.filter((c) => results[e]?.[c]?.startsWith('skip')).map((c) => `${e}, ${c}: ${results[e][c]}`),
  );
  console.log(`engines:\n${lines.join('\n')}${skips.map((line) => `\n${line}`).join('')}`);
});
