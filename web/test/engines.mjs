// One way to drive the page in each browser engine: Chromium (playwright-core, as the other
// tests), Gecko (Firefox ESR, headless, over WebDriver BiDi with puppeteer-core) and WebKit
// (WebKitGTK's MiniBrowser through WebKitWebDriver, under a virtual X display). Each driver
// offers what the engine test needs: go to an address, run a script in the page, tap (by
// touch where the driver has it, else with the mouse), drag, hold a key, and take a
// screenshot. Sizes are CSS pixels; every engine shows one device pixel to a CSS pixel.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createServer } from 'node:net';
import { writeFileSync } from 'node:fs';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';

import { chromiumArgs, chromiumOnPath } from './browser.mjs';

export const viewport = { width: 740, height: 360 }; // a small phone held sideways
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Each driver's run(source, arg) evaluates `(source)(arg)` in the page and returns its
// JSON value.

async function chromiumDriver() {
  const browser = await chromium.launch({ executablePath: chromiumOnPath(), args: chromiumArgs });
  const context = await browser.newContext({
    viewport,
    screen: viewport,
    deviceScaleFactor: 1,
    isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) =>
    cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4 }],
    });
  return {
    name: 'Chromium',
    version: browser.version(),
    input: 'touch',
    ...pageCalls(page, browser),
    async drag(from, to, holdMs) {
      await touch('touchStart', from.x, from.y);
      for (let i = 1; i <= 8; i++)
        await touch('touchMove', from.x + ((to.x - from.x) * i) / 8, from.y + ((to.y - from.y) * i) / 8);
      await sleep(holdMs);
      await touch('touchEnd');
    },
  };
}

async function geckoDriver() {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    args: [`--width=${viewport.width}`, `--height=${viewport.height}`],
    extraPrefsFirefox: {
      // Audio may start without a gesture in automation by default; ask for one as a phone does.
      'media.autoplay.default': 1,
      'media.autoplay.blocking_policy': 0,
      'dom.serviceWorkers.enabled': true,
    },
  });
  const page = await browser.newPage();
  await page.setViewport({ ...viewport, deviceScaleFactor: 1, hasTouch: true, isMobile: false });
  return {
    name: 'Gecko',
    version: await browser.version(),
    input: 'touch',
    ...pageCalls(page, browser),
    async drag(from, to, holdMs) {
      await page.touchscreen.touchStart(from.x, from.y);
      for (let i = 1; i <= 8; i++)
        await page.touchscreen.touchMove(
          from.x + ((to.x - from.x) * i) / 8,
          from.y + ((to.y - from.y) * i) / 8,
        );
      await sleep(holdMs);
      await page.touchscreen.touchEnd();
    },
  };
}

// What the Chromium and Gecko drivers do alike: both drive a page object of the same shape.
function pageCalls(page, browser) {
  return {
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    run: (source, arg) => page.evaluate(`(${source})(${JSON.stringify(arg ?? null)})`),
    tap: (x, y) => page.touchscreen.tap(x, y),
    key: async (key, holdMs) => {
      await page.keyboard.down(key);
      await sleep(holdMs);
      await page.keyboard.up(key);
    },
    screenshot: (path) => page.screenshot({ path }),
    close: () => browser.close(),
  };
}

async function freePort() {
  const probe = createServer().listen(0, '127.0.0.1');
  await once(probe, 'listening');
  const { port } = probe.address();
  probe.close();
  return port;
}

// A virtual X display of its own (Xvfb picks a free number and writes it to the pipe).
async function virtualDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x800x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const [chunk] = await once(xvfb.stdout, 'data');
  return { xvfb, display: `:${String(chunk).trim()}` };
}

// WebDriver's classic protocol over HTTP, the part the test uses.
async function webkitDriver() {
  const { xvfb, display } = await virtualDisplay();
  const port = await freePort();
  const server = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, DISPLAY: display, WEBKIT_DISABLE_COMPOSITING_MODE: '0' },
    stdio: 'ignore',
  });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${path}: ${JSON.stringify(reply.value)}`);
    return reply.value;
  };
  for (let i = 0; ; i++) {
    try {
      await call('GET', '/status');
      break;
    } catch (error) {
      if (i > 100) throw error;
      await sleep(100);
    }
  }
  const session = await call('POST', '/session', {
    capabilities: {
      alwaysMatch: {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
      },
    },
  });
  const id = session.sessionId;
  const at = (path) => `/session/${id}${path}`;
  const chrome = await call('POST', at('/execute/sync'), {
    script: 'return [outerWidth - innerWidth, outerHeight - innerHeight];',
    args: [],
  });
  await call('POST', at('/window/rect'), {
    width: viewport.width + chrome[0],
    height: viewport.height + chrome[1],
  });
  const actions = (list) => call('POST', at('/actions'), { actions: list });
  const pointer = (steps) => ({
    type: 'pointer',
    id: 'mouse',
    parameters: { pointerType: 'mouse' },
    actions: steps,
  });
  const move = (p, duration = 0) => ({ type: 'pointerMove', x: Math.round(p.x), y: Math.round(p.y), duration, origin: 'viewport' });
  const keys = { ArrowRight: '\uE014', Enter: '\uE007', Space: ' ', Escape: '\uE00C' };
  return {
    name: 'WebKit',
    version: session.capabilities.browserVersion,
    input: 'mouse', // WebKitGTK's driver dispatches no touch events
    goto: (url) => call('POST', at('/url'), { url }),
    reload: () => call('POST', at('/refresh'), {}),
    run: (source, arg) =>
      call('POST', at('/execute/async'), {
        script: `const done = arguments[arguments.length - 1];
          Promise.resolve((${source})(arguments[0])).then(done, (e) => done({ error: String(e) }));`,
        args: [arg ?? null],
      }),
    tap: async (x, y) => {
      await actions([
        pointer([move({ x, y }), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]),
      ]);
    },
    async drag(from, to, holdMs) {
      await actions([pointer([move(from), { type: 'pointerDown', button: 0 }, move(to, 100)])]);
      await sleep(holdMs);
      await actions([pointer([{ type: 'pointerUp', button: 0 }])]);
      await call('DELETE', at('/actions'));
    },
    key: async (key, holdMs) => {
      const value = keys[key] ?? key;
      await actions([{ type: 'key', id: 'keys', actions: [{ type: 'keyDown', value }] }]);
      await sleep(holdMs);
      await actions([{ type: 'key', id: 'keys', actions: [{ type: 'keyUp', value }] }]);
    },
    async screenshot(path) {
      writeFileSync(path, Buffer.from(await call('GET', at('/screenshot')), 'base64'));
    },
    async close() {
      await call('DELETE', at('')).catch(() => {});
      server.kill();
      xvfb.kill();
    },
  };
}

export const engines = { Chromium: chromiumDriver, Gecko: geckoDriver, WebKit: webkitDriver };
