// Plays the browser build in headless Chromium as a phone held sideways would: touch only,
// landscape, a small screen. Run by scripts/web-test after scripts/web has built build-web/.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, beforeEach, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';
import * as shared from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const { build, phone, chromiumArgs, chromiumOnPath, control, figure } = shared;
const artefacts = join(build, 'e2e');
const scene = join(here, '..', '..', 'content', 'scene.json');
const noScene = existsSync(scene) ? false : 'the game has no content/scene.json yet';

let server;
let browser;
let page;
const problems = []; // console errors and uncaught exceptions of the page

// The shared helpers, on this file's page.
const state = () => shared.state(page);
const until = (check, what, timeout) => shared.until(page, check, what, timeout);
const started = () => shared.started(page);
const tap = (c) => shared.tap(page, c);
const savedToDisk = () => shared.savedToDisk(page);

const holdDrag = (c, dx, dy) => shared.holdDrag(page, c, dx, dy);

const inside = (c) => c.x >= 0 && c.y >= 0 && c.x + c.w <= 1 && c.y + c.h <= 1;
// Level 1's button on the level map, once the map is all in view.
const levelOne = (c) => c.kind === 'button' && /^Level0*1(?!\d)/.test(c.name) && inside(c);

function noProblems() {
  assert.deepEqual(problems, [], 'the page reported errors');
}

before(async () => {
  mkdirSync(artefacts, { recursive: true });
  server = await serve(build);
  browser = await chromium.launch({ executablePath: chromiumOnPath(), args: chromiumArgs });
  // Two device pixels to a CSS pixel, as the pixel check of the first test expects.
  const context = await browser.newContext(shared.phoneContext);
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

test('the page loads and draws frames with no console error', { skip: noScene }, async () => {
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  const first = await started();
  await page.screenshot({ path: join(artefacts, 'menu.png') });
  assert.equal(first.paused, false);

  const times = await page.evaluate(() => {
    const mark = performance.getEntriesByName('kb-first-frame')[0];
    const load = performance.getEntriesByType('navigation')[0];
    return {
      frame: mark?.startTime ?? -1,
      bake: mark?.detail?.bake_ms ?? -1,
      load: load?.loadEventEnd ?? -1,
    };
  });
  assert.ok(times.frame > 0, 'the page marks its first frame');
  figure(
    `first frame ${Math.round(times.frame)} ms after navigation start ` +
      `(load event at ${Math.round(times.load)} ms; target within 2000 ms)`,
  );
  figure(
    `the first frame baked sprites and glyphs in ${Math.round(times.bake)} ms ` +
      '(target at most 150 ms)',
  );
  const gz = (file) => gzipSync(readFileSync(join(build, file)), { level: 9 }).length;
  const code = gz('index.wasm') + gz('index.js');
  figure(`wasm + js gzipped ${(code / 1e6).toFixed(2)} MB (target under 1.5 MB)`);
  figure(`content and font (index.data) gzipped ${(gz('index.data') / 1e6).toFixed(2)} MB`);

  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return {
      canvas: [canvas.clientWidth, canvas.clientHeight],
      pixels: [canvas.width, canvas.height],
      touchAction: getComputedStyle(canvas).touchAction,
      rotateHint: getComputedStyle(document.getElementById('rotate')).display,
    };
  });
  assert.deepEqual(layout.canvas, [phone.width, phone.height], 'the game fills the screen');
  assert.deepEqual(layout.pixels, [phone.width * 2, phone.height * 2], 'one pixel per device pixel');
  assert.equal(layout.touchAction, 'none');
  assert.equal(layout.rotateHint, 'none', 'no rotate hint in landscape');
  noProblems();
});

test('held upright, the phone shows the rotate hint and the game waits', { skip: noScene }, async () => {
  await page.setViewportSize({ width: phone.height, height: phone.width });
  const shown = await page.evaluate(
    () => getComputedStyle(document.getElementById('rotate')).display,
  );
  const upright = await until((s) => s.paused, 'the game paused under the rotate hint');
  await page.setViewportSize(phone);
  assert.equal(shown, 'flex');
  assert.ok(upright.paused);
  await until((s) => !s.paused, 'the game going on once turned');
  noProblems();
});

test('a tap on play starts the first-run intro, which is saved at once', { skip: noScene }, async () => {
  const menu = await until((s) => control(s, 'Play'), 'the play button on the screen');
  assert.equal(menu.saved.FirstAnim, -1, 'a first run');
  assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  await tap(control(menu, 'Play'));
  await until((s) => s.saved.FirstAnim === 2, 'the intro recorded as shown');
  const full = await page.evaluate(() => document.fullscreenElement?.tagName);
  assert.equal(full, 'HTML', 'the first tap puts the page in full screen');
  noProblems();
});

test('a reload keeps the progress', { skip: noScene }, async () => {
  await savedToDisk();
  const progress = (await state()).saved;
  await page.reload();
  const restarted = await started();
  assert.deepEqual(restarted.saved, progress);
  noProblems();
});

test('a second tab plays with the progress found, saves nothing and says so', { skip: noScene }, async () => {
  const second = await page.context().newPage();
  const said = [];
  second.on('console', (message) => said.push(message.text()));
  await second.goto(page.url());
  await second.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, {
    timeout: 30000,
  });
  const seen = JSON.parse(
    await second.evaluate(() => Module.ccall('kb_test_state', 'string', [], [])),
  );
  assert.deepEqual(seen.saved, (await state()).saved);
  await second.waitForTimeout(1000);
  const kept = await second.evaluate(() => Module.kbSave);
  await second.close();
  assert.equal(kept.taken, true, 'the first page holds the save folder');
  assert.equal(kept.syncs, 0, 'the second page writes nothing');
  const told = said.filter((text) => text.includes('another game is using the save folder'));
  assert.equal(told.length, 1, said.join('\n'));
  assert.equal(await page.evaluate(() => Module.kbSave.taken), false);
  noProblems();
});

test('play, once the intro has been shown, opens the level map', { skip: noScene }, async () => {
  const menu = await until((s) => control(s, 'Play'), 'the play button on the screen');
  await tap(control(menu, 'Play'));
  await until((s) => control(s, levelOne), 'level 1 on the level map');
  await page.screenshot({ path: join(artefacts, 'level-map.png') });
  noProblems();
});

test('level 1 is entered and the stick moves the ball', { skip: noScene }, async (t) => {
  const map = await state();
  await tap(control(map, levelOne));
  const level = await until(
    (s) => s.active.some((name) => /^level0*1$/i.test(name)) && s.ball,
    'level 1 active with the ball in play',
    20000,
  );
  await page.waitForTimeout(1000); // the ball settles at the level's start
  await page.screenshot({ path: join(artefacts, 'level1.png') });
  const stick = control(await state(), (c) => c.kind === 'stick');
  if (!stick) {
    t.skip(`level 1 shows no on-screen stick (controls: ${level.controls.map((c) => c.name)})`);
    return;
  }
  const before = (await state()).ball;
  const release = await holdDrag(stick, stick.w * phone.width, 0);
  const pushed = await until((s) => s.axes.Horizontal > 0.5, 'the stick pushed right');
  await page.waitForTimeout(1500);
  const after = (await state()).ball;
  await page.screenshot({ path: join(artefacts, 'level1-rolling.png') });
  await release();
  assert.ok(pushed.axes.Horizontal <= 1);
  assert.ok(after.x > before.x + 0.5, `the ball rolled right: ${before.x} -> ${after.x}`);
  await until((s) => s.axes.Horizontal === 0, 'the stick let go');
  noProblems();
});

test('a hidden page in a level opens the pause panel, which waits for Continue', { skip: noScene }, async () => {
  // Headless Chromium keeps every page visible: tell the page it is hidden, as a switch to
  // another tab or app would.
  const setHidden = (hidden) => page.evaluate(shared.setPageHidden, hidden);
  await until((s) => !s.paused, 'the game running');
  await setHidden(true);
  const hidden = await state(); // the page ran one frame at once, within the event
  assert.equal(hidden.paused, true, 'paused as soon as the page is hidden');
  await page.waitForTimeout(500);
  assert.deepEqual((await state()).ball, hidden.ball, 'nothing moves while hidden');
  await setHidden(false);
  const shown = await until((s) => control(s, 'PauseContinue'), 'the pause panel');
  assert.equal(shown.paused, true, 'still paused once shown again');
  await page.screenshot({ path: join(artefacts, 'pause.png') });
  await tap(control(shown, 'PauseContinue'));
  await until((s) => !s.paused && !s.active.includes('Pause'), 'the game going on after Continue');
  noProblems();
});

test('the back gesture in a level pauses it instead of leaving the page', { skip: noScene }, async () => {
  const url = page.url();
  await page.goBack();
  const paused = await until((s) => s.paused && control(s, 'PauseContinue'), 'the pause panel');
  assert.equal(page.url(), url, 'still on the game');
  await tap(control(paused, 'PauseContinue'));
  await until((s) => !s.paused, 'the game going on after Continue');
  await page.goBack();
  await until((s) => s.paused && control(s, 'PauseContinue'), 'the pause panel a second time');
  await tap(control(await state(), 'PauseContinue'));
  await until((s) => !s.paused, 'the game going on again');
  noProblems();
});

// How often the page's layout is read, by the name of the read (each can force the browser to
// lay the page out again), over the next frames of the game, after a resize event if asked.
function layoutReads(frames, resize = false) {
  return page.evaluate(
    ([n, withResize]) =>
      new Promise((done) => {
        const reads = { getComputedStyle: 0, getBoundingClientRect: 0 };
        let seen = 0;
        const count = (owner, name) => {
          const read = owner[name];
          owner[name] = function (...args) {
            reads[name] += 1;
            return read.apply(this, args);
          };
          return () => {
            owner[name] = read;
          };
        };
        const restore = [
          count(window, 'getComputedStyle'),
          count(Element.prototype, 'getBoundingClientRect'),
        ];
        Module.postMainLoop = () => {
          if (++seen < n) return;
          Module.postMainLoop = undefined;
          restore.forEach((undo) => undo());
          done(reads);
        };
        if (withResize) window.dispatchEvent(new Event('resize'));
      }),
    [frames, resize],
  );
}

test('frames read the page layout only after it changed', { skip: noScene }, async () => {
  await until((s) => !s.paused, 'the game running');
  const none = { getComputedStyle: 0, getBoundingClientRect: 0 };
  assert.deepEqual(await layoutReads(30), none, 'no layout read in 30 frames of play');
  // SDL measures the canvas on a resize too; the styles are the game's own reads.
  const resized = await layoutReads(5, true);
  assert.ok(resized.getComputedStyle > 0, 'the layout read again after a resize');
  noProblems();
});

const frameFigures = (seconds) => shared.frameFigures(page, seconds);

// Printed as figures, not asserted: this machine draws WebGL on its CPU and is no phone.
test('frames in level 1 and the finale, at full speed and with the CPU slowed 4x', { skip: noScene }, async () => {
  const cdp = await page.context().newCDPSession(page);
  for (const level of [1, 20]) {
    await page.reload(); // each level from a fresh start, as from the menu
    await started();
    await shared.enterLevel(page, level);
    await page.waitForTimeout(1000);
    for (const rate of [1, 4]) {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      const f = await frameFigures(3);
      const cpu = rate === 1 ? 'CPU at full speed' : `CPU slowed ${rate}x`;
      figure(
        `level ${level}, ${cpu}: ${f.fps.toFixed(1)} fps, script ${f.script.toFixed(2)} ms ` +
          `per frame (goal 60 fps; under 1.5 ms at full speed)`,
      );
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await page.screenshot({ path: join(artefacts, `level${level}-timed.png`) });
  }
  await cdp.detach();
  noProblems();
});

// The desktop build's game, which plays back what the page recorded.
const desktopGame = join(here, '..', '..', 'build', 'app', 'knockball');

// Plays a session file back on the desktop build: its verdict line and exit status.
function playOnDesktop(file) {
  const run = spawnSync(desktopGame, ['--headless', '--scene', scene, '--play-session', file], {
    encoding: 'utf8',
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
  });
  return { status: run.status, out: `${run.stdout}${run.stderr}`.trim() };
}

test('with ?record the pause panel saves the session as a file', { skip: noScene }, async () => {
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await started();
  assert.equal(await page.locator('button').count(), 0, 'no button of the page over the game');
  await page.goto(`http://127.0.0.1:${server.address().port}/?record`);
  await started();
  const menu = await until((s) => control(s, 'Play'), 'the play button on the screen');
  await tap(control(menu, 'Play'));
  await until((s) => control(s, levelOne), 'level 1 on the level map');
  await page.waitForTimeout(500); // the camera comes to rest on the map
  await tap(control(await state(), levelOne));
  await until((s) => s.ball && control(s, (c) => c.kind === 'stick'), 'level 1 in play', 20000);
  const stick = control(await state(), (c) => c.kind === 'stick');
  const release = await holdDrag(stick, stick.w * phone.width * 0.6, -stick.h * phone.height * 0.2);
  await page.waitForTimeout(1500);
  await release();
  await page.waitForTimeout(500);

  await tap(control(await state(), 'Menu'));
  const paused = await until((s) => s.paused && control(s, 'PauseSession'), 'Save session');
  await page.screenshot({ path: join(artefacts, 'pause-save-session.png') });
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    tap(control(paused, 'PauseSession')),
  ]);
  assert.match(download.suggestedFilename(), /^knockball-.*\.session$/);
  const file = join(artefacts, 'browser.session');
  await download.saveAs(file);
  const text = readFileSync(file, 'utf8');
  assert.match(text, /^knockball-session 1\n/);
  assert.match(text, /\nfire [^\n]*Play\n/, 'the menu press is in it');
  assert.match(text, /\naxes 0\.\d+ /, 'the stick, as exact numbers');
  assert.match(text, /\ncheck [0-9a-f]{16}\n(.*\n)*end \d+\n$/, 'whole, with its hashes');
  const frames = text.match(/^frame /gm).length;
  figure(`a recorded session of ${frames} frames: ${(text.length / 1024).toFixed(0)} KiB`);
  const after = await state();
  assert.ok(after.paused && control(after, 'PauseContinue'), 'the panel stays open');

  const desktop = playOnDesktop(file);
  figure(`the page's session played back on the desktop build: ${desktop.out}`);
  assert.match(desktop.out, /^session: \d+ frames, \d+ checks, all equal$/m);
  assert.equal(desktop.status, 0);
  await tap(control(after, 'PauseContinue'));
  await until((s) => !s.paused, 'the game going on after Continue');
  noProblems();
});

// Sessions on the levels where homing rockets turn every step, recorded in the page and played
// back on the desktop: the game's own trigonometry makes both builds compute the same bits.
const rocketLevels = [11, 12, 16, 17, 18, 22, 24];
test('sessions recorded in the page on the rocket levels play back all equal on the desktop', { skip: noScene, timeout: 600000 }, async () => {
  // Every level opened first, and saved: a session's stored values are taken at launch, so the
  // entry's raise of the progress must come before it.
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await started();
  await page.evaluate(() => Module.ccall('kb_test_enter_level', 'number', ['number'], [24]));
  await savedToDisk();
  let equal = 0;
  for (const level of rocketLevels) {
    await page.goto(`http://127.0.0.1:${server.address().port}/?record`);
    await started();
    await shared.enterLevel(page, level);
    const stick = control(await state(), (c) => c.kind === 'stick');
    // Rolls toward the turrets and hops while the rockets come, then waits for more of them.
    const release = await holdDrag(stick, stick.w * phone.width * 0.5, 0);
    for (let hop = 0; hop < 8; hop++) {
      await page.waitForTimeout(1500);
      const jump = control(await state(), 'Jump');
      if (jump) await tap(jump);
    }
    await release();
    await page.waitForTimeout(8000);
    const text = await page.evaluate(() => Module.ccall('kb_session_recording', 'string', [], []));
    const file = join(artefacts, `rockets-level${String(level).padStart(2, '0')}.session`);
    writeFileSync(file, text);
    const desktop = playOnDesktop(file);
    const rockets = (text.match(/^part \S+ RocketGroup/gm) ?? []).length;
    figure(`level ${level}'s session from the page (${rockets} checks with rockets), on the desktop: ${desktop.out}`);
    if (/^session: \d+ frames, \d+ checks, all equal$/m.test(desktop.out)) equal++;
  }
  figure(`rocket sessions: ${equal} of ${rocketLevels.length} all equal`);
  assert.equal(equal, rocketLevels.length);
  noProblems();
});
