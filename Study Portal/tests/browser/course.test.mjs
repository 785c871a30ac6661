// The course registration road in headless Chromium: start page, application
// form, confirmation and the course browser, served by the page host over a
// copy of the sample table.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import {
  answerBox, box, click, idle, launchBrowser, program, startServer, stopServers,
} from '../../../platform/pages/tests/browser/helpers.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const work = mkdtempSync(join(tmpdir(), 'course-browser-'));
const dataHome = join(work, 'data');
const db = join(dataHome, 'deskset/drive_c/WINDOWS/Desktop/Study Portal/course.mdb');
// A user data source named Course would win over one of ours: ours has its own name.
const dataSource = 'deskset_browser_course';
let context;
let urls;

function rows() {
  return execFileSync('sqlite3', ['-separator', '|', db, 'select FirstName, Age, Qualification, Email is null, Password from course order by rowid'],
    { encoding: 'utf8' }).trim().split('\n').filter(Boolean);
}

async function goTo(page, file) {
  await page.waitForURL(`**/${file}`);
  await idle(page);
}
const enabled = async (page) => {
  let flags = '';
  for (const id of ['Button1', 'Button3', 'Button4', 'Button2']) flags += (await page.isEnabled(`#${id}`)) ? '1' : '0';
  return flags;
};

before(async () => {
  mkdirSync(dirname(db), { recursive: true });
  execFileSync('sqlite3', [db], { input: readFileSync(join(root, 'data/course.sql')) });
  const odbc = join(work, 'odbc');
  mkdirSync(odbc);
  writeFileSync(join(odbc, 'odbcinst.ini'), '[SQLite3]\nDriver=libsqlite3odbc.so\n');
  writeFileSync(join(odbc, 'odbc.ini'), `[${dataSource}]\nDriver=SQLite3\nDatabase=${db}\nTimeout=5000\nNoCreat=1\n`);
  const config = join(work, 'config');
  mkdirSync(join(config, 'deskset'), { recursive: true });
  writeFileSync(join(config, 'deskset/Study Portal.conf'),
    `[Connection1]\nConnectionString="Provider=MSDASQL.1;Persist Security Info=False;Data Source=${dataSource};"\n`);

  urls = await startServer(program(root, 'pagehost'), ['Register.htm', 'App_det.htm', 'Application.vbd', 'Thanks.vbd'], {
    args: ['--library', 'Study Portal'],
    cwd: join(dataHome, 'deskset'),
    env: { XDG_DATA_HOME: dataHome, XDG_CONFIG_HOME: config, ODBCSYSINI: odbc },
  });
  context = await launchBrowser(chromium, join(work, 'chromium'));
});

after(async () => {
  await context?.close();
  await stopServers();
  rmSync(work, { recursive: true, force: true });
});

test('the host names the start page first, and its root leads there', async () => {
  for (const library of ['Study Portal', 'Application']) {
    const host = spawn(program(root, 'pagehost'), ['--library', library], { stdio: ['ignore', 'pipe', 'inherit'] });
    const first = await new Promise((ok) => {
      let out = '';
      host.stdout.on('data', (d) => { out += d; if (out.includes('\n')) ok(out.split('\n')[0]); });
    });
    host.kill('SIGTERM');
    assert.match(first, /^Register\.htm: http:\/\/127\.0\.0\.1:\d+\/Register\.htm$/, library);
  }
  const response = await fetch(new URL('/', urls[0]), { redirect: 'manual' });
  assert.equal(response.status, 302);
  assert.match(response.headers.get('location'), /Register\.htm$/);
});

test('the whole road: apply twice, the confirmation, then browse the new rows', async () => {
  const page = await context.newPage();
  await page.goto(urls[0]);
  await idle(page);
  assert.equal(await page.$eval('#Table1', (t) => t.tagName), 'TABLE');
  await click(page, 'Button2');
  await goTo(page, 'Application.vbd');
  assert.equal(await page.isEnabled('#Command2'), false);
  assert.equal(await page.inputValue('#Combo1'), '='.repeat(24));
  assert.equal(await page.getAttribute('#Text8', 'type'), 'password');

  await page.fill('#Text1', 'MEERA');
  await page.fill('#Text2', 'IYER');
  await page.fill('#Text3', '25 years');
  await page.fill('#Text4', '7 Park Street');
  await page.fill('#Text5', '600001');
  await page.click('#Combo1 ~ .ds-combo-open');
  await page.click('.ds-combo-list li:text-is("MSC")');
  assert.equal(await page.inputValue('#Combo1'), 'MSC');
  await page.fill('#Text7', '1 year');
  await page.fill('#Text8', 'tiger');
  await page.fill('#Text9', 'tiger');

  // No e-mail: the question, then the focus in the e-mail box, and the row stored.
  await page.click('#Command1');
  assert.deepEqual(await box(page), { title: 'E-mail', text: 'Please enter your e-mail address' });
  await answerBox(page, 'OK');
  await idle(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Text10');
  assert.equal(await page.isEnabled('#Command2'), true);
  let stored = rows();
  assert.equal(stored.length, 5);
  assert.match(stored[4], /^MEERA\|25(\.0)?\|MSC\|1\|\$argon2id\$/);

  await page.fill('#Text10', 'meera@example.org');
  await click(page, 'Command1');
  assert.equal(await page.$('.ds-dialog'), null);
  stored = rows();
  assert.equal(stored.length, 6);
  assert.match(stored[5], /^MEERA\|25(\.0)?\|MSC\|0\|/);
  assert.ok(stored.every((r) => !r.includes('tiger')));

  await click(page, 'Command2');
  await goTo(page, 'Thanks.vbd');
  assert.equal(await page.textContent('#Label1'), 'Thankyou');
  assert.equal(await page.textContent('#Label2'), 'We will contact you Soon.');

  await page.goto(urls[0]);
  await idle(page);
  await click(page, 'Button1');
  await goTo(page, 'App_det.htm');
  assert.equal(await page.inputValue('#TextField1'), 'ANITA');
  assert.equal(await page.inputValue('#TextField3'), '24');
  assert.equal(await enabled(page), '0011');
  await click(page, 'Button2');  // Last: the second new row
  assert.equal(await page.inputValue('#TextField1'), 'MEERA');
  assert.equal(await page.inputValue('#TextField3'), '25');
  assert.equal(await page.inputValue('#TextField8'), 'meera@example.org');
  assert.equal(await enabled(page), '1100');
  // The masks are as long as the stored hashes, and never the hashes.
  const mask = await page.inputValue('#PasswordField1');
  assert.match(mask, /^\*+$/);
  assert.equal(mask.length, stored[5].split('|')[4].length);
  assert.equal(await page.getAttribute('#PasswordField1', 'type'), 'password');
  assert.ok(!(await page.content()).includes('argon2id'));
  await click(page, 'Button3');  // Previous: the first new row, with no e-mail
  assert.equal(await page.inputValue('#TextField1'), 'MEERA');
  assert.equal(await page.inputValue('#TextField8'), '');
  assert.equal(await enabled(page), '1111');
  await click(page, 'Button1');
  assert.equal(await page.inputValue('#TextField1'), 'ANITA');
  assert.equal(await enabled(page), '0011');
  await click(page, 'Button4');
  assert.equal(await page.inputValue('#TextField1'), 'RAHUL');
  assert.equal(await enabled(page), '1111');
  await click(page, 'Button5');
  await goTo(page, 'Register.htm');
  await page.close();
});

test('the form by keyboard: its tab order, and the list picked with the arrow keys', async () => {
  const page = await context.newPage();
  await page.goto(urls[2]);
  await idle(page);
  await page.focus('#Text1');
  const order = ['Text1'];
  for (let i = 0; i < 10; ++i) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.id));
  }
  // End is disabled, so Tab passes it by on the way to the combo box.
  assert.deepEqual(order, ['Text1', 'Text2', 'Text3', 'Text4', 'Text5', 'Text7', 'Command1', 'Text8', 'Text9',
    'Text10', 'Combo1']);
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.inputValue('#Combo1'), 'HS');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.inputValue('#Combo1'), 'MSC');
  await page.keyboard.press('Alt+ArrowDown');
  assert.equal(await page.isVisible('.ds-combo-list'), true);
  await page.keyboard.press('Escape');
  assert.equal(await page.isVisible('.ds-combo-list'), false);
  await page.fill('#Combo1', 'DIPLOMA');
  await page.fill('#Text10', 'keys@example.org');
  const before = rows().length;
  await page.focus('#Command1');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.querySelector('#Command2').disabled);
  await idle(page);
  const stored = rows();
  assert.equal(stored.length, before + 1);
  assert.match(stored.at(-1), /^\|0(\.0)?\|DIPLOMA\|0\|/);
  await page.close();
});

test('a new form on every visit', async () => {
  const page = await context.newPage();
  await page.goto(urls[2]);
  await idle(page);
  await page.fill('#Text1', 'TYPED');
  await page.fill('#Text10', 'x@example.org');
  await click(page, 'Command1');
  assert.equal(await page.isEnabled('#Command2'), true);
  await page.goto(urls[2]);
  await idle(page);
  assert.equal(await page.inputValue('#Text1'), '');
  assert.equal(await page.isEnabled('#Command2'), false);
  await page.close();
});

// 100 KB pasted into Address reaches the program, which says which box the
// table cannot hold; the text stays, the page stays live, and once shortened
// the same form stores the row.
test('an Address of 100 KB is refused by its box and kept in it', async () => {
  const page = await context.newPage();
  await page.goto(urls[2]);
  await idle(page);
  const before = rows().length;
  const address = 'A'.repeat(100 * 1024 - 1) + 'Z';
  await page.fill('#Text1', 'LONG');
  await page.fill('#Text10', 'long@example.org');
  await page.fill('#Text4', address);
  await page.keyboard.press('Tab');
  await idle(page);
  await page.click('#Command1');
  const { title, text } = await box(page);
  assert.equal(title, 'Application');
  assert.match(text, /Address is longer than the table allows\.$/);
  assert.ok(!text.includes(dataHome), text);
  await answerBox(page, 'OK');
  await idle(page);
  assert.equal(await page.$('.ds-lost'), null);
  assert.equal(await page.inputValue('#Text4'), address);
  assert.equal(rows().length, before);
  assert.equal(await page.isEnabled('#Command2'), false);

  await page.fill('#Text4', '7 Park Street');
  await click(page, 'Command1');
  assert.equal(rows().length, before + 1);
  assert.equal(await page.isEnabled('#Command2'), true);
  await page.close();
});

// A box may hold more than one message to the program can carry: the page
// says so in words itself, sends nothing, and keeps the text.
test('a text too long to send is refused on the page and kept', async () => {
  const page = await context.newPage();
  await page.goto(urls[2]);
  await idle(page);
  const before = rows().length;
  const experience = 'B'.repeat(4.5 * 1024 * 1024);
  await page.fill('#Text7', experience);
  await page.keyboard.press('Tab');  // leaving the box sends its change
  const { text } = await box(page);
  assert.match(text, /^The text in this box is too long to send to the program/);
  await page.keyboard.press('Enter');
  await page.waitForSelector('.ds-dialog', { state: 'detached' });
  await idle(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'Text7');
  assert.equal(await page.evaluate(() => document.querySelector('#Text7').value.length), experience.length);
  assert.equal(await page.$('.ds-lost'), null);
  assert.equal(rows().length, before);
  // The page still works: a shorter text goes.
  await page.fill('#Text7', '2 years');
  await page.fill('#Text10', 'short@example.org');
  await click(page, 'Command1');
  assert.equal(rows().length, before + 1);
  await page.close();
});
