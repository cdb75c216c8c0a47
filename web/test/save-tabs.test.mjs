// The saved progress when the page is open in two tabs, and when the browser refuses to
// store it: each tab says on its screen where the progress stands, the second tab takes the
// save over once the first has closed or when Play here asks for it, and a write refused for
// want of room is tried again until it is stored. Run by scripts/web-test.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';
import * as shared from './browser.mjs';

const { build, chromiumArgs, chromiumOnPath, control, started, state, until, tap } = shared;
const artefacts = join(build, 'e2e');
const elsewhere = 'Knockball is open in another tab: your progress is handed to it';
const handedOver = 'Knockball moved to another tab: your progress is handed to it';

let server;
let browser;
let context;
const problems = []; // uncaught exceptions and console errors but the game's own lines

async function open() {
  const page = await context.newPage();
  page.on('pageerror', (error) => problems.push(`exception: ${error.message}`));
  page.on('console', (message) => {
    const text = message.text();
    if (message.type() === 'error' && !text.startsWith('knockball: ')) problems.push(`console: ${text}`);
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await started(page);
  return page;
}

// Opens level n the way the level map would, which stores the progress up to it.
async function openLevel(page, n) {
  assert.equal(await page.evaluate((l) => Module.ccall('kb_test_enter_level', 'number', ['number'], [l]), n), 1);
  await until(page, (s) => s.saved.SaveData >= n, `progress ${n} stored`);
}

const notice = (text) => (s) => s.notice === text;
const syncs = (page) => page.evaluate(() => Module.kbSave.syncs);

// A tab without the save has stored its record of what it played for the tab that has it.
async function handedOverStored(page) {
  await page.waitForFunction(() => {
    const handover = Module.kbHandover;
    return handover.writes > 0 && handover.state === 0 && !handover.writing && !handover.queued;
  }, null, { timeout: 10000 });
}

const handoverRecords = (page) =>
  page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('knockball-handover');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const count = open.result.transaction('records').objectStore('records').count();
      count.onsuccess = () => resolve(count.result);
      count.onerror = () => reject(count.error);
    };
  }));

before(async () => {
  mkdirSync(artefacts, { recursive: true });
  server = await serve(build);
  browser = await chromium.launch({ executablePath: chromiumOnPath(), args: chromiumArgs });
  context = await browser.newContext(shared.phoneContext);
});

after(async () => {
  await browser?.close();
  server?.close();
});

let holder; // the tab that holds the save after each test

test('a second tab that closes first hands what it played to the tab that stays', async () => {
  const first = await open();
  const second = await open();
  await until(second, notice(elsewhere), 'the second tab saying the game is open elsewhere');
  await openLevel(second, 2); // level 1 cleared there
  await handedOverStored(second);
  await second.close();
  await until(first, (s) => s.saved.SaveData === 2, 'the first tab having the second tab\'s level');
  await shared.savedToDisk(first);
  for (let tries = 0; (await handoverRecords(first)) > 0; tries++) {
    assert.ok(tries < 100, 'the record removed once the save holds it');
    await first.waitForTimeout(100);
  }
  await first.reload();
  assert.equal((await started(first)).saved.SaveData, 2, 'kept by a reload');
  await first.close();
  assert.deepEqual(problems, []);
});

test('a second tab says so, keeps what it plays and saves it once the first has closed', async () => {
  const first = await open();
  await openLevel(first, 3);
  await shared.savedToDisk(first);
  const second = await open();
  const told = await until(second, notice(elsewhere), 'the second tab saying the game is open elsewhere');
  assert.ok(control(told, 'SaveNoticePlayHere'), 'Play here on its screen');
  await second.screenshot({ path: join(artefacts, 'second-tab.png') });
  await shared.playIntro(second); // progress the first tab does not have
  assert.equal(await syncs(second), 0, 'nothing written while the first tab holds the save');

  await first.close();
  await until(second, notice('Progress saved'), 'the second tab saving once the first has gone');
  await shared.savedToDisk(second);
  await second.reload();
  const back = await started(second);
  assert.equal(back.saved.SaveData, 3, 'the first tab\'s progress kept');
  assert.equal(back.saved.FirstAnim, 2, 'what the second tab played kept');
  holder = second;
  assert.deepEqual(problems, []);
});

test('Play here hands the save over from the tab that holds it, which says so', async () => {
  const asking = await open();
  const told = await until(asking, notice(elsewhere), 'the new tab saying the game is open elsewhere');
  await openLevel(asking, 6); // kept in memory until the save is this tab's
  await tap(asking, control(told, 'SaveNoticePlayHere'));
  await until(asking, notice('Progress saved'), 'the asking tab saving');
  const gave = await until(holder, notice(handedOver), 'the first tab saying it gave the save away');
  assert.ok(control(gave, 'SaveNoticePlayHere'), 'and offering to take it back');
  await holder.screenshot({ path: join(artefacts, 'handed-over-tab.png') });
  const written = await syncs(holder);
  await openLevel(holder, 8); // handed over to the asking tab
  await handedOverStored(holder);
  assert.equal(await syncs(holder), written, 'the tab that gave the save away writes no save');
  await holder.close();
  await until(asking, (s) => s.saved.SaveData === 8, 'the asking tab having the handed-over level');
  await shared.savedToDisk(asking);
  await asking.reload();
  assert.equal((await started(asking)).saved.SaveData, 8);
  holder = asking;
  assert.deepEqual(problems, []);
});

test('a write refused for want of room is shown, tried again and stored once there is room', async () => {
  await shared.savedToDisk(holder);
  await holder.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    window.kbRestorePut = () => { IDBObjectStore.prototype.put = put; };
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
    };
  });
  await openLevel(holder, 9);
  await until(holder, notice('Progress not saved: storage is full. Trying again…'), 'the refused write on the screen');
  await holder.screenshot({ path: join(artefacts, 'storage-full.png') });
  await holder.waitForTimeout(2500); // a try fails again
  await holder.evaluate(() => window.kbRestorePut());
  await until(holder, notice('Progress saved'), 'the progress stored once there is room', 10000);
  await shared.savedToDisk(holder);
  await holder.reload();
  assert.equal((await started(holder)).saved.SaveData, 9);
  assert.deepEqual(problems, []);
});
