// A DevTools CPU profile of a level with the ball rolling, for finding where a frame's script
// goes: `node profile-page.mjs LEVEL RATE SECONDS FILE` (17, 4, 4, level.cpuprofile) writes the
// profile of SECONDS of play with the CPU RATE times slower, to open in DevTools; best on a
// page linked with --profiling-funcs, so that the game's functions keep their names. With
// KB_COUNT_CALLS=1 it counts instead the game's calls out to JavaScript a frame, each import
// wrapped (the wrappers' cost would show in a profile, so the two are not taken together).
import { writeFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';
import {
  build,
  chromiumArgs,
  chromiumOnPath,
  control,
  holdDrag,
  phoneContext,
  started,
  until,
} from './browser.mjs';

const [level = 17, rate = 4, seconds = 4, out = 'level.cpuprofile'] = process.argv.slice(2);
const size = { width: 740, height: 360 };
const context = { ...phoneContext, viewport: size, screen: size, deviceScaleFactor: 3 };
const counting = process.env.KB_COUNT_CALLS === '1';

// Run in the page before its script: every import of the game's module counted by the
// function's name and the start of its source (the page's names are shortened).
function countImports() {
  const calls = (window.kbCalls = {});
  const wrap = (imports = {}) => {
    for (const module of Object.values(imports))
      for (const [name, f] of Object.entries(module)) {
        if (typeof f !== 'function') continue;
        const key = `${name} ${String(f).slice(0, 100).replace(/\s+/g, ' ')}`;
        module[name] = function (...args) {
          calls[key] = (calls[key] ?? 0) + 1;
          return f.apply(this, args);
        };
      }
    return imports;
  };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (bytes, imports) => instantiate(bytes, wrap(imports));
  const streaming = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = (source, imports) => streaming(source, wrap(imports));
}

const server = await serve(build);
const browser = await chromium.launch({ executablePath: chromiumOnPath(), args: chromiumArgs });
try {
  const ctx = await browser.newContext(context);
  const page = await ctx.newPage();
  if (counting) await page.addInitScript(countImports);
  const cdp = await ctx.newCDPSession(page);
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await started(page);
  await page.evaluate(
    (n) => Module.ccall('kb_test_enter_level', 'number', ['number'], [n]),
    Number(level),
  );
  const name = new RegExp(`^level0*${level}$`, 'i');
  const stickOf = (s) => control(s, (c) => c.kind === 'stick');
  const inPlay = (st) => st.active.some((n) => name.test(n)) && st.ball && stickOf(st);
  const s = await until(page, inPlay, `level ${level} in play`, 20000);
  await page.waitForTimeout(500);
  const release = await holdDrag(page, stickOf(s), stickOf(s).w * size.width, 0, size);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: Number(rate) });
  await page.waitForTimeout(300);
  await page.evaluate(() => {
    window.kbFrames = 0;
    for (const key of Object.keys(window.kbCalls ?? {})) delete window.kbCalls[key];
    Module.postMainLoop = () => (window.kbFrames += 1);
  });
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  if (!counting) await cdp.send('Profiler.start');
  await page.waitForTimeout(Number(seconds) * 1000);
  const profile = counting ? null : (await cdp.send('Profiler.stop')).profile;
  const { frames, calls } = await page.evaluate(() => ({
    frames: window.kbFrames,
    calls: window.kbCalls,
  }));
  await release();
  console.log(`frames ${frames}`);
  if (counting) {
    let total = 0;
    for (const [key, n] of Object.entries(calls).sort((a, b) => b[1] - a[1])) {
      total += n;
      console.log(`${(n / frames).toFixed(2)} ${key}`);
    }
    console.log(`calls a frame ${(total / frames).toFixed(2)}`);
  } else {
    writeFileSync(out, JSON.stringify(profile));
  }
} finally {
  await browser.close();
  server.close();
}
