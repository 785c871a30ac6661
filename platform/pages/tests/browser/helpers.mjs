// Helpers for browser tests of pages served by the page runtime: start a
// server program and learn its URLs, launch headless Chromium, wait for a page
// to finish its step, and read or answer a page's box.
// Only Node's own modules here: each test folder brings its own playwright-core
// and hands its `chromium` in.
import { spawn, execFileSync } from 'node:child_process';
import { join } from 'node:path';

export function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// Headless Chromium with a profile of its own in profileDir.
export function launchBrowser(chromium, profileDir) {
  return chromium.launchPersistentContext(profileDir, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// Servers started by startServer, so that stopServers ends each of them.
const started = [];

// Starts a server program and resolves with the URL it prints for each of files
// (one string, or an array for several), once every one has been printed.
export function startServer(program, files, { args = [], cwd, env = {} } = {}) {
  const wanted = Array.isArray(files) ? files : [files];
  const child = spawn(program, args, {
    cwd,
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  started.push(child);
  return new Promise((ok, fail) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const urls = wanted.map((file) => {
        const m = out.match(new RegExp(`^${file.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}: (\\S+)$`, 'm'));
        return m && m[1];
      });
      if (urls.every(Boolean)) ok(Array.isArray(files) ? urls : urls[0]);
    });
    child.on('exit', (code) => fail(new Error(`${program} ended with ${code}`)));
  });
}

// Ends one server with SIGTERM and waits for it.
export function stopServer(child) {
  return new Promise((done) => {
    if (child.exitCode !== null || child.signalCode !== null) return done();
    child.removeAllListeners('exit');
    child.on('exit', done);
    child.kill('SIGTERM');
  });
}

export const servers = () => started.slice();
export const stopServers = () => Promise.all(started.map(stopServer));

// A page's busy count falls to 0 once its load step and every event sent are answered.
export const idle = (page) => page.waitForSelector('body[data-busy="0"]', { state: 'attached' });

// Clicks a control and waits for its step to finish.
export async function click(page, id) {
  await page.click(`#${id}`);
  await idle(page);
}

// Waits for the page's box and returns its title and text.
export async function box(page) {
  await page.waitForSelector('.ds-dialog');
  return {
    title: await page.textContent('.ds-dialog-title'),
    text: await page.textContent('.ds-dialog-text'),
  };
}

// Presses one of the box's buttons by its label.
export const answerBox = (page, label) => page.click(`.ds-dialog button:text-is("${label}")`);

// Types text into an input box and presses its OK.
export async function answerInput(page, text) {
  await page.waitForSelector('.ds-dialog-input');
  await page.fill('.ds-dialog-input', text);
  await answerBox(page, 'OK');
}

// The build's programs, from the source root.
export const program = (root, name) => join(root, 'build/bin', name);
