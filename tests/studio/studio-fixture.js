// Starts 'dotscreen studio' for a test, on a picture generated here, and stops it with SIGINT
// the way Ctrl-C does, expecting a clean exit.
const {test: base, expect} = require('@playwright/test');
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {PNG} = require('pngjs');

const dotscreen = process.env.DOTSCREEN;
const output = process.env.STUDIO_OUTPUT || path.join(__dirname, 'test-output');

// A picture with a gradient and a disc, so dots sized by brightness vary across it.
function writeTestPicture(file, width = 240, height = 160) {
  const png = new PNG({width, height});
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = (y * width + x) * 4;
      const inDisc = Math.hypot(x - width * 0.65, y - height * 0.5) < height * 0.3;
      png.data[i] = inDisc ? 30 : Math.round(255 * x / (width - 1));
      png.data[i + 1] = inDisc ? 60 : Math.round(255 * y / (height - 1));
      png.data[i + 2] = inDisc ? 200 : 128;
      png.data[i + 3] = 255;
    }
  }
  fs.writeFileSync(file, PNG.sync.write(png));
}

function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}

// The studio's process, its address and its output.
// `env` adds to the environment (a settings folder of the test's own, say).
async function startStudio(args, env = {}) {
  if (!dotscreen) throw new Error('DOTSCREEN is not set: run the tests through run-tests.sh');
  const child = spawn(dotscreen, ['studio', ...args],
                      {stdio: ['ignore', 'pipe', 'pipe'], env: Object.assign({}, process.env, env)});
  let out = '';
  let err = '';
  child.stderr.on('data', (d) => { err += d; });
  const address = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address from the studio: ${out}${err}`)), 15000);
    child.stdout.on('data', (d) => {
      out += d;
      const found = out.match(/http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+/);
      if (found) {
        clearTimeout(timer);
        resolve(found[0]);
      }
    });
    child.on('exit', (code) => reject(new Error(`the studio ended (${code}): ${out}${err}`)));
  });
  const url = new URL(address);
  return {
    child, address, port: +url.port, token: url.searchParams.get('token'),
    output: () => out, errors: () => err,
    async stop() {
      if (child.exitCode !== null) return child.exitCode;
      const ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve(code ?? signal)));
      child.kill('SIGINT');
      return ended;
    },
  };
}

const test = base.extend({
  workDir: async ({}, use, testInfo) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dotscreen-studio-'));
    await use(dir);
    fs.rmSync(dir, {recursive: true, force: true});
  },
  picture: async ({workDir}, use) => {
    const file = path.join(workDir, 'picture.png');
    writeTestPicture(file);
    await use(file);
  },
  studio: async ({picture}, use) => {
    const studio = await startStudio([picture]);
    await use(studio);
    expect(await studio.stop(), `the studio's exit after SIGINT; stderr: ${studio.errors()}`).toBe(0);
  },
  // The page loaded, its controls built and its first full preview drawn.
  studioPage: async ({page, studio}, use) => {
    await page.goto(studio.address);
    await waitForFullPreview(page, 0);
    await use(page);
  },
});

// Waits until nothing is in flight and a full preview newer than `after` drawings is shown.
async function waitForFullPreview(page, after) {
  await page.waitForFunction((n) => {
    const s = window.studio;
    return s && document.body.dataset.ready === 'true' && s.busy === 0 && s.drawn > n &&
        s.lastPreview && !s.lastPreview.draft;
  }, after);
}

async function drawnCount(page) { return page.evaluate(() => window.studio.drawn); }

// The page's last preview as RGBA bytes.
async function previewBytes(page) {
  const data = await page.evaluate(() => {
    const p = window.studio.lastPreview;
    let text = '';
    for (let i = 0; i < p.bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, p.bytes.subarray(i, i + 0x8000));
    }
    return {width: p.width, height: p.height, base64: btoa(text)};
  });
  return {width: data.width, height: data.height, bytes: Buffer.from(data.base64, 'base64')};
}

function render(args) {
  return execFileSync(dotscreen, ['render', ...args, '--quiet'], {encoding: 'utf8'});
}

function screenshot(page, name) {
  fs.mkdirSync(path.join(output, 'screenshots'), {recursive: true});
  return page.screenshot({path: path.join(output, 'screenshots', name)});
}

// The row of a control, by the parameter's name.
const control = (page, name) => page.locator(`.param[data-param="${name}"]`);

module.exports = {
  test, expect, startStudio, writeTestPicture, readPng, render, previewBytes, waitForFullPreview,
  drawnCount, screenshot, control,
};
