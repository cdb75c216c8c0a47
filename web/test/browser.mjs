// What the browser tests share: the Chromium on PATH, the built page's folder and its server,
// and the game's state as the page reports it (kb_test_state).
import assert from 'node:assert/strict';
import { accessSync, constants } from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const build = resolve(process.env.KB_WEB_BUILD ?? join(here, '..', '..', 'build-web'));
export const phone = { width: 844, height: 390 }; // CSS pixels of a common phone in landscape
// WebGL on the CPU: the machine has no GPU.
export const chromiumArgs = ['--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
export const phoneContext = {
  viewport: phone,
  screen: phone,
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};

export function chromiumOnPath() {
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

export async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('kb_test_state', 'string', [], [])));
}

// Waits until the game's state passes the check; fails with the last state seen.
export async function until(page, check, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await state(page);
    if (check(last)) return last;
    await page.waitForTimeout(50);
  }
  assert.fail(`${what}: not reached in ${timeout} ms; last state ${JSON.stringify(last)}`);
}

// Run in the page (by any engine's driver): tells it that it is hidden or shown again, as a
// switch to another tab or app would; headless browsers keep every page visible.
export function setPageHidden(hidden) {
  Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
  Object.defineProperty(document, 'visibilityState', {
    value: hidden ? 'hidden' : 'visible',
    configurable: true,
  });
  document.dispatchEvent(new Event('visibilitychange'));
}

// Enters level n through the page's test hook and waits until it is in play.
export async function enterLevel(page, n) {
  const entered = await page.evaluate(
    (level) => Module.ccall('kb_test_enter_level', 'number', ['number'], [level]),
    n,
  );
  assert.equal(entered, 1, `level ${n} entered`);
  const name = new RegExp(`^level0*${n}$`, 'i');
  return until(page, (s) => s.active.some((o) => name.test(o)) && s.ball, `level ${n} in play`, 20000);
}

// The game is running its frames.
export async function started(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, {
    timeout: 30000,
  });
  return until(page, (s) => s.frame > 2, 'frames running');
}

// The control of that name (or that passes the test) on the screen, or undefined.
export function control(s, test) {
  return s.controls.find((c) => (typeof test === 'string' ? c.name === test : test(c)));
}

// The control's centre in CSS pixels of a page of that size.
export function centre(c, size = phone) {
  return { x: (c.x + c.w / 2) * size.width, y: (c.y + c.h / 2) * size.height };
}

export async function tap(page, c) {
  const { x, y } = centre(c);
  await page.touchscreen.tap(x, y);
}

// One finger down on the control, moved by (dx, dy) CSS pixels in steps, held there; the
// function returned lifts it.
export async function holdDrag(page, c, dx, dy, size = phone) {
  const cdp = await page.context().newCDPSession(page);
  const from = centre(c, size);
  const touch = (type, x, y) =>
    cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 8, radiusY: 8 }],
    });
  await touch('touchStart', from.x, from.y);
  for (let i = 1; i <= 8; i++) {
    await touch('touchMove', from.x + (dx * i) / 8, from.y + (dy * i) / 8);
    await page.waitForTimeout(16);
  }
  return async () => {
    await touch('touchEnd');
    await cdp.detach();
  };
}

// Frames per second and script milliseconds per frame (the game's own frame, from the
// browser's call into it to its return, as the page's main-loop hooks see it) over some
// seconds of play, and of them the game's frame (the input applied and the session's frame)
// and the drawing, as the game times them itself.
export async function frameFigures(page, seconds) {
  await page.evaluate(() => {
    const parts = () =>
      [0, 1].map((part) => Module.ccall('kb_test_frame_part_ms', 'number', ['number'], [part]));
    const t = { frames: 0, script: 0, start: performance.now(), parts, before: parts() };
    let began = 0;
    window.kbTiming = t;
    Module.preMainLoop = () => {
      began = performance.now();
    };
    Module.postMainLoop = () => {
      t.script += performance.now() - began;
      t.frames += 1;
    };
  });
  await page.waitForTimeout(seconds * 1000);
  return page.evaluate(() => {
    const t = window.kbTiming;
    const wall = performance.now() - t.start;
    Module.preMainLoop = undefined;
    Module.postMainLoop = undefined;
    const frames = Math.max(1, t.frames);
    const [game, drawing] = t.parts().map((ms, i) => (ms - t.before[i]) / frames);
    return { fps: (t.frames * 1000) / wall, script: t.script / frames, game, drawing };
  });
}

// The save folder has reached IndexedDB: no write in flight, at least one done.
export async function savedToDisk(page) {
  await page.waitForFunction(() => Module.kbSave.syncs > 0 && !Module.kbSave.busy, null, {
    timeout: 10000,
  });
}

// A first run's tap on play shows the intro, which is saved at once: progress to keep.
export async function playIntro(page) {
  const menu = await until(page, (s) => control(s, 'Play'), 'the play button on the screen');
  await tap(page, control(menu, 'Play'));
  return until(page, (s) => s.saved.FirstAnim === 2, 'the intro recorded as shown');
}

export function figure(text) {
  console.log(`budget: ${text}`);
}
