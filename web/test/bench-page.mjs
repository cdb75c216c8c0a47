// The page's figures on a phone: 740x360 CSS pixels at device scale 3, touch. The first frame
// of cold launches (a fresh profile each: nothing cached, no service worker) at full speed,
// with the CPU 4x slower, and with 4x on a 9 Mbit/s, 40 ms link (there also when each file
// started and ended on the link, and the bytes over it); and the game's script
// milliseconds per frame (the page's main-loop hooks around the game's frame, and of it the
// game's frame and the drawing as the game times them) with the ball rolling in levels 1, 17
// and 20, at full speed and at 4x. Each the median of KB_BENCH_RUNS runs (5). Prints
// `NAME value unit` lines; run by scripts/bench-page after scripts/web.
// Arguments pick the parts: `start`, `script` (both by default). KB_BENCH_AGAINST=DIR names a
// second build (another build-web/, as published): each cold start and each level's run then
// goes once on this build and once on that one, alternately, and its figures follow this
// build's with `.against` after the name, so that a change is held against the build before it
// under the same load.
import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';
import {
  build,
  chromiumArgs,
  chromiumOnPath,
  control,
  frameFigures,
  holdDrag,
  phoneContext,
  started,
  until,
} from './browser.mjs';

const runs = Number(process.env.KB_BENCH_RUNS ?? 5);
const size = { width: 740, height: 360 };
const context = { ...phoneContext, viewport: size, screen: size, deviceScaleFactor: 3 };
const link = { offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };
const levels = [1, 17, 20];
const parts = process.argv.length > 2 ? process.argv.slice(2) : ['start', 'script'];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const print = (name, values, unit, digits = 0) =>
  console.log(`${name} ${median(values).toFixed(digits)} ${unit}`);

// A page in a context of its own, the CPU slowed `rate` times and the link throttled if asked.
async function openPage(browser, rate, throttled) {
  const ctx = await browser.newContext(context);
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  if (throttled) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', link);
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  return { ctx, page, cdp };
}

// Milliseconds from navigation to the page's mark of its first frame, and the marks before it.
async function coldStart(browser, url, rate, throttled) {
  const { ctx, page } = await openPage(browser, rate, throttled);
  try {
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('kb-first-frame').length > 0, null, {
      timeout: 60000,
    });
    return await page.evaluate(() => {
      const marks = {};
      for (const m of performance.getEntriesByType('mark')) marks[m.name] = m.startTime;
      const resources = performance.getEntriesByType('resource');
      const wire = resources
        .concat(performance.getEntriesByType('navigation'))
        .reduce((sum, e) => sum + e.transferSize, 0);
      // When each file the first frame waited for started and ended on the link.
      const files = {};
      for (const e of resources)
        if (e.startTime < marks['kb-first-frame'])
          files[new URL(e.name).pathname.slice(1)] = { start: e.startTime, end: e.responseEnd };
      return { marks, wire, files };
    });
  } finally {
    await ctx.close();
  }
}

// Script ms per frame in a level entered afresh, the stick held to the right, the CPU slowed
// `rate` times.
async function levelFrames(page, cdp, level, rate) {
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await page.evaluate((n) => Module.ccall('kb_test_enter_level', 'number', ['number'], [n]), level);
  const name = new RegExp(`^level0*${level}$`, 'i');
  const inPlay = (s) => s.active.some((n) => name.test(n)) && s.ball && control(s, (c) => c.kind === 'stick');
  const s = await until(page, inPlay, `level ${level} in play`, 20000);
  await page.waitForTimeout(500);
  const stick = control(s, (c) => c.kind === 'stick');
  const release = await holdDrag(page, stick, stick.w * size.width, 0, size);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.waitForTimeout(300);
  const f = await frameFigures(page, 2);
  await release();
  return f;
}

// Each level's script figures, each run in a page of its own: the menu's entry, called from a
// level, leaves that level in play too, and its frames would be counted with the next one's.
async function freshLevelFrames(browser, url, level, rate) {
  const { ctx, page, cdp } = await openPage(browser, 1, false);
  try {
    await page.goto(url);
    await started(page);
    return await levelFrames(page, cdp, level, rate);
  } finally {
    await ctx.close();
  }
}

async function scriptFigures(browser) {
  const script = builds.map(() => ({}));
  for (let i = 0; i < runs; i++)
    for (const level of levels)
      for (const rate of [1, 4])
        for (const [b, url] of urls.entries())
          (script[b][`${level} ${rate}`] ??= []).push(
            await freshLevelFrames(browser, url, level, rate),
          );
  for (const [b, { suffix }] of builds.entries())
    for (const level of levels)
      for (const rate of [1, 4]) {
        const cpu = rate === 1 ? 'full_speed' : `cpu${rate}x`;
        const seen = script[b][`${level} ${rate}`];
        const name = `page_script_level${level}_${cpu}`;
        print(`${name}${suffix}`, seen.map((f) => f.script), 'ms/frame', 2);
        // Of it, the parts the game times itself.
        for (const part of ['game', 'drawing'])
          print(`${name}${suffix}.${part}`, seen.map((f) => f[part]), 'ms/frame', 2);
        // What the page's hook does around the two: the events, the front end's own work, the
        // sound's bookkeeping and the calls between the page and the game.
        const rest = seen.map((f) => f.script - f.game - f.drawing);
        print(`${name}${suffix}.rest`, rest, 'ms/frame', 2);
      }
}

// The first frame and the marks before it, as this build's cold starts saw them.
function printStart(name, seen, throttled, suffix) {
  print(`${name}${suffix}`, seen.map((s) => s.marks['kb-first-frame']), 'ms');
  // Where the start went: each of the page's marks before the first frame.
  const marks = Object.keys(seen[0].marks).filter((m) => m !== 'kb-first-frame');
  for (const mark of marks)
    print(`${name}${suffix}.${mark}`, seen.map((s) => s.marks[mark] ?? NaN), 'ms');
  if (!throttled) return;
  print(`page_download${suffix}`, seen.map((s) => s.wire / 1024), 'KiB');
  for (const file of new Set(seen.flatMap((s) => Object.keys(s.files))))
    for (const end of ['start', 'end'])
      print(`${name}${suffix}.${file}.${end}`, seen.map((s) => s.files[file]?.[end] ?? NaN), 'ms');
}

const builds = [{ dir: build, suffix: '' }];
const against = process.env.KB_BENCH_AGAINST;
if (against) builds.push({ dir: against, suffix: '.against' });
const servers = await Promise.all(builds.map((b) => serve(b.dir)));
const urls = servers.map((server) => `http://127.0.0.1:${server.address().port}/`);
const browser = await chromium.launch({ executablePath: chromiumOnPath(), args: chromiumArgs });
try {
  const starts = [
    ['page_first_frame_full_speed', 1, false],
    ['page_first_frame_cpu4x', 4, false],
    ['page_first_frame_cpu4x_9mbit_40ms', 4, true],
  ];
  for (const [name, rate, throttled] of parts.includes('start') ? starts : []) {
    const seen = builds.map(() => []);
    for (let i = 0; i < runs; i++)
      for (const [b, url] of urls.entries())
        seen[b].push(await coldStart(browser, url, rate, throttled));
    for (const [b, { suffix }] of builds.entries()) printStart(name, seen[b], throttled, suffix);
  }

  if (parts.includes('script')) await scriptFigures(browser);
} finally {
  await browser.close();
  servers.forEach((server) => server.close());
}
