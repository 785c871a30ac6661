// The railway pages in headless Chromium against the running page host and
// status program, each over its own copy of the sample table.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import {
  answerBox, answerInput, box, click, idle, launchBrowser, program, startServer, stopServer, servers, stopServers,
} from '../../../platform/pages/tests/browser/helpers.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const work = mkdtempSync(join(tmpdir(), 'railway-browser-'));
const dataHome = join(work, 'data');
const editorDb = join(dataHome, 'deskset/drive_c/WINDOWS/Desktop/Railway/PNR.mdb');
const statusDb = join(dataHome, 'deskset/drive_c/WINDOWS/Desktop/ticket/PNR.mdb');
let context;
let updateUrl;
let statusUrl;

// Starts one of the railway servers over this run's own data and settings.
const start = (name, file) => startServer(program(root, name), file, {
  cwd: join(dataHome, 'deskset'),
  env: { XDG_DATA_HOME: dataHome, XDG_CONFIG_HOME: join(work, 'config') },
});

function rows(db) {
  return execFileSync('sqlite3', [db, 'select * from PNR order by rowid'], { encoding: 'utf8' })
    .trim().split('\n').filter(Boolean);
}

const boxes = async (page) =>
  [await page.inputValue('#Text1'), await page.inputValue('#Text2'), await page.inputValue('#Text3')].join('|');
const enabled = async (page) => {
  let flags = '';
  for (const id of ['Command3', 'Command6', 'Command4', 'Command5']) flags += (await page.isEnabled(`#${id}`)) ? '1' : '0';
  return flags;
};

before(async () => {
  const schema = readFileSync(join(root, 'data/PNR.sql'));
  for (const db of [editorDb, statusDb]) {
    mkdirSync(dirname(db), { recursive: true });
    execFileSync('sqlite3', [db], { input: schema });
  }
  [updateUrl, statusUrl] = await Promise.all([start('pagehost', 'Update.vbd'), start('status', 'Status.vbd')]);
  context = await launchBrowser(chromium, join(work, 'chromium'));
});

after(async () => {
  await context?.close();
  await stopServers();
  rmSync(work, { recursive: true, force: true });
});

test('editor page browses the table with its navigation buttons', async () => {
  const page = await context.newPage();
  await page.goto(updateUrl);
  await idle(page);
  assert.equal(await boxes(page), '4521876|Ramesh Kumar|Confirmed');
  assert.equal(await enabled(page), '0011');
  await click(page, 'Command4');
  assert.equal(await boxes(page), '4521877|Sunita Sharma|RAC 14');
  assert.equal(await enabled(page), '1111');
  await click(page, 'Command5');
  assert.equal(await boxes(page), '4521901|Joseph Thomas|Cancelled');
  assert.equal(await enabled(page), '1100');
  await click(page, 'Command6');
  assert.equal(await boxes(page), '4521893|Meena Iyer|Confirmed');
  await click(page, 'Command9');
  assert.equal(await boxes(page), '||');
  await click(page, 'Command3');
  assert.equal(await boxes(page), '4521876|Ramesh Kumar|Confirmed');
  assert.equal(await enabled(page), '0011');
  // The data control's own arrows move the record set, not the boxes.
  for (let i = 0; i < 2; ++i) {
    await page.click('#Data1 button[data-move="next"]');
    await idle(page);
  }
  assert.equal(await boxes(page), '4521876|Ramesh Kumar|Confirmed');
  assert.equal(await enabled(page), '0011');
  await click(page, 'Command4');
  assert.equal(await boxes(page), '4521893|Meena Iyer|Confirmed');
  await page.close();
});

test('editor page searches through its input box and reports failures', async () => {
  const page = await context.newPage();
  await page.goto(updateUrl);
  await idle(page);
  await page.click('#Command10');
  assert.deepEqual(await box(page), { title: 'Search', text: 'Enter the PNR No' });
  await answerInput(page, '4521880');
  await idle(page);
  assert.equal(await boxes(page), '4521880|Abdul Rahman|Waiting List 7');

  await page.click('#Command10');
  await answerInput(page, '12 or 1=1');
  assert.deepEqual(await box(page), { title: 'Error', text: 'Error encountered' });
  await answerBox(page, 'OK');
  await idle(page);
  assert.equal(await boxes(page), '4521880|Abdul Rahman|Waiting List 7');
  await page.close();
});

test('editor page adds, overwrites and deletes rows', async () => {
  const page = await context.newPage();
  await page.goto(updateUrl);
  await idle(page);
  await page.fill('#Text1', '5000001');
  await page.fill('#Text2', 'Kavita Rao');
  await page.fill('#Text3', 'Confirmed');
  await click(page, 'Command1');
  assert.equal(await boxes(page), '||');
  assert.equal(rows(editorDb).at(-1), '5000001|Kavita Rao|Confirmed');

  await page.fill('#Text1', '4521876');
  await page.click('#Command1');
  assert.deepEqual(await box(page), { title: 'Duplicate', text: 'Duplicate PNR NO' });
  await answerBox(page, 'OK');
  await idle(page);
  assert.equal(await page.inputValue('#Text1'), '');

  // Add closed the record set; Refresh opens it on the first row again.
  await click(page, 'Command8');
  await click(page, 'Command4');
  await page.fill('#Text3', 'Waiting List 2');
  await click(page, 'Command7');
  assert.equal(rows(editorDb)[1], '4521877|Sunita Sharma|Waiting List 2');

  await page.click('#Command2');
  assert.deepEqual(await box(page), { title: 'DELETE', text: 'Enter the PNR No' });
  await answerInput(page, '5000001');
  await idle(page);
  assert.ok(!rows(editorDb).some((r) => r.startsWith('5000001|')));
  await page.close();
});

test('status page looks a number up and reports an unknown one', async () => {
  const page = await context.newPage();
  await page.goto(statusUrl);
  await idle(page);
  await page.fill('#Text1', '4521893');
  await click(page, 'Command1');
  assert.equal(await boxes(page), '4521893|Meena Iyer|Confirmed');

  await page.fill('#Text1', '1');
  await page.click('#Command1');
  assert.deepEqual(await box(page), { title: 'Invalid', text: 'Invalid PNR NO! Check Again' });
  await page.keyboard.press('Enter');
  await idle(page);
  assert.equal(await boxes(page), '||');

  await page.fill('#Text1', 'abc');
  await page.click('#Command1');
  assert.deepEqual(await box(page), { title: 'Error', text: 'Error Encountered' });
  await answerBox(page, 'OK');
  await idle(page);

  await page.fill('#Text1', '4521876');
  await page.fill('#Text2', 'something typed');
  await click(page, 'Command2');
  assert.equal(await boxes(page), '||');
  await page.close();
});

test('a box gives the keyboard focus back to the button that showed it', async () => {
  const page = await context.newPage();
  await page.goto(statusUrl);
  await idle(page);
  await page.fill('#Text1', '1');
  await page.focus('#Command1');
  await page.keyboard.press('Enter');
  assert.equal((await box(page)).title, 'Invalid');
  await page.keyboard.press('Enter');
  await idle(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Command1');
  await page.close();
});

test('a foreign site cannot frame a page, and the page itself runs under its policy', async () => {
  const foreign = createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end(`<!DOCTYPE html><title>foreign</title><iframe src="${updateUrl}" width="600" height="500"></iframe>`);
  });
  await new Promise((ok) => foreign.listen(0, '127.0.0.1', ok));
  const page = await context.newPage();
  const refused = [];
  page.on('console', (m) => { if (/Content Security Policy|frame-ancestors|X-Frame-Options/.test(m.text())) refused.push(m.text()); });
  await page.goto(`http://127.0.0.1:${foreign.address().port}/`);
  await page.waitForLoadState('load');
  const frame = page.frames().find((f) => f !== page.mainFrame());
  assert.ok(frame);
  assert.equal(await frame.$('#Text1').catch(() => null), null);
  assert.ok(refused.length > 0, 'the browser reports the refused frame');
  foreign.close();

  // Opened directly, the page loads and nothing of it is refused.
  refused.length = 0;
  await page.goto(updateUrl);
  await idle(page);
  assert.equal(await boxes(page), '4521876|Ramesh Kumar|Confirmed');
  assert.deepEqual(refused, []);
  assert.equal(await page.getAttribute('#Command1', 'style') !== null, true);
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.querySelector('#Command1')).position), 'static');
  await page.close();
});

test('a page whose program stops says so and leaves no control live', async () => {
  const url = await start('status', 'Status.vbd');
  const child = servers().at(-1);
  const page = await context.newPage();
  await page.goto(url);
  await idle(page);
  assert.equal(await page.isVisible('.ds-lost'), false);
  await stopServer(child);
  await page.waitForSelector('.ds-lost');
  assert.equal(await page.textContent('.ds-lost'),
    'This page has lost its connection to the program. Reload the page to go on.');
  for (const id of ['Text1', 'Text2', 'Text3', 'Command1', 'Command2'])
    assert.equal(await page.isEnabled(`#${id}`), false, id);
  await page.close();
});

// With MaxOpenPages at 1, a second page is told in words why it cannot open,
// and opens once the first has closed.
test('a page past the cap says the program has too many pages open', async () => {
  const config = join(work, 'capped');
  mkdirSync(join(config, 'deskset'), { recursive: true });
  writeFileSync(join(config, 'deskset/status.conf'), '[General]\nMaxOpenPages=1\n');
  const url = await startServer(program(root, 'status'), 'Status.vbd', {
    cwd: join(dataHome, 'deskset'),
    env: { XDG_DATA_HOME: dataHome, XDG_CONFIG_HOME: config },
  });
  const first = await context.newPage();
  await first.goto(url);
  await idle(first);
  const second = await context.newPage();
  await second.goto(url);
  await second.waitForSelector('.ds-lost');
  assert.equal(await second.textContent('.ds-lost'),
    'This program has too many pages open just now. Close one of its pages, then reload this page.');
  assert.equal(await second.isEnabled('#Command1'), false);
  await first.close();
  // The first page's place is free once its program has seen it close.
  let opened = false;
  for (let i = 0; i < 20 && !opened; ++i) {
    await second.reload();
    await second.waitForSelector('.ds-lost, body[data-busy="0"]', { state: 'attached' });
    opened = (await second.$('.ds-lost')) === null;
  }
  assert.ok(opened);
  await second.fill('#Text1', '4521893');
  await click(second, 'Command1');
  assert.equal(await boxes(second), '4521893|Meena Iyer|Confirmed');
  await second.close();
});

// Two tabs show the same row and press Update at the same moment, many times
// over: each time one change is stored and the other tab is told that the
// row changed, never both stored over each other in silence.
test('two tabs pressing Update together: one is stored, the other is told', async () => {
  const refused = 'The record shown has been changed or removed since, so nothing was updated.';
  const tabs = [await context.newPage(), await context.newPage()];
  for (const tab of tabs) {
    await tab.goto(updateUrl);
    await idle(tab);
  }
  for (let round = 0; round < 30; ++round) {
    for (const [i, tab] of tabs.entries()) {
      await tab.bringToFront();  // a tab behind the other one would wait for its paint
      // Refresh, Next, then First: the first row as stored now.
      for (const id of ['Command8', 'Command4', 'Command3']) await click(tab, id);
      await tab.fill('#Text3', `Tab ${i} round ${round}`);
    }
    // Both presses leave at once, without waiting for either tab's paint.
    await Promise.all(tabs.map((tab) => tab.dispatchEvent('#Command7', 'click')));
    const told = [];
    for (const [i, tab] of tabs.entries()) {
      await tab.bringToFront();
      await tab.waitForSelector('.ds-dialog, body[data-busy="0"]', { state: 'attached' });
      if (await tab.$('.ds-dialog')) {
        told.push({ i, text: (await box(tab)).text });
        await answerBox(tab, 'OK');
        await idle(tab);
      }
    }
    assert.equal(told.length, 1, `round ${round}: ${JSON.stringify(told)}`);
    assert.equal(told[0].text, refused);
    assert.equal(rows(editorDb)[0], `4521876|Ramesh Kumar|Tab ${1 - told[0].i} round ${round}`);
  }
  for (const tab of tabs) await tab.close();
});
