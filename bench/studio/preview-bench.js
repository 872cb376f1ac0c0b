// Moves "Dot Size" 50 times through the page and prints the median and 95th percentile of the
// time from the change to the preview drawn: dragging (draft, the host's downsampling) and
// released (full resolution). Each move waits for its preview, as a user watching would.
const {chromium} = require('playwright-core');
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {PNG} = require('pngjs');

const kMoves = 50;

function writePicture(file, width, height) {
  const png = new PNG({width, height});
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = (y * width + x) * 4;
      const r = Math.hypot(x - width * 0.4, y - height * 0.5) / height;
      png.data[i] = Math.round(127 + 127 * Math.cos(x / 97));
      png.data[i + 1] = Math.round(255 * Math.min(1, r));
      png.data[i + 2] = Math.round(127 + 127 * Math.sin(y / 61));
      png.data[i + 3] = 255;
    }
  }
  fs.writeFileSync(file, PNG.sync.write(png));
}

function startStudio(picture) {
  const child = spawn(process.env.DOTSCREEN, ['studio', picture], {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const found = out.match(/http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+/);
      if (found) resolve({child, address: found[0]});
    });
    child.on('exit', (code) => reject(new Error(`the studio ended (${code})`)));
  });
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil(p / 100 * sorted.length) - 1)];

// In the page: each move sets the slider and fires the event a drag (input) or a release
// (change) fires, then waits for the preview that change brings.
async function moves(page, draft) {
  return page.evaluate(async ({count, draft}) => {
    const slider = document.querySelector('.param[data-param="Dot Size"] input[type=range]');
    const times = [];
    for (let i = 0; i < count; i++) {
      const before = window.studio.timings.length;
      slider.value = String(6 + (i % 25));
      slider.dispatchEvent(new Event(draft ? 'input' : 'change'));
      await new Promise((resolve) => {
        const poll = () => (window.studio.timings.length > before ? resolve() : requestAnimationFrame(poll));
        poll();
      });
      const t = window.studio.timings[window.studio.timings.length - 1];
      if (t.draft !== draft) throw new Error('a preview of the other kind came back');
      times.push(t);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    return times;
  }, {count: kMoves, draft});
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'preview-bench-'));
  const picture = path.join(dir, 'picture-1920x1080.png');
  writePicture(picture, 1920, 1080);
  const studio = await startStudio(picture);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'],
  });
  try {
    const page = await browser.newPage({viewport: {width: 1600, height: 1000}});
    await page.goto(studio.address);
    await page.waitForFunction(() => window.studio && window.studio.drawn > 0 && window.studio.busy === 0);
    const session = await page.evaluate(() => window.studio.session);
    console.log(`preview-bench: ${kMoves} moves of "Dot Size" on ${session.input.width}x${session.input.height}, ` +
                `${os.cpus().length} cores; draft at 1/${session.draftDownsample}`);
    for (const draft of [true, false]) {
      await moves(page, draft);  // warm-up: first frames, caches, the page's code compiled
      const runs = await moves(page, draft);
      const times = runs.map((t) => t.ms).sort((a, b) => a - b);
      const median = (key) => percentile(runs.map((t) => t[key]).sort((a, b) => a - b), 50).toFixed(1);
      console.log(`  ${draft ? 'draft' : 'full '}  median ${percentile(times, 50).toFixed(1)} ms  ` +
                  `p95 ${percentile(times, 95).toFixed(1)} ms  (min ${times[0].toFixed(1)}, ` +
                  `max ${times[times.length - 1].toFixed(1)}); medians of its parts: waiting ` +
                  `${median('waitMs')}, request ${median('fetchMs')} (of which render ` +
                  `${median('renderMs')}), draw ${median('drawMs')} ms`);
    }
  } finally {
    await browser.close();
    studio.child.kill('SIGINT');
    fs.rmSync(dir, {recursive: true, force: true});
  }
})().catch((e) => {
  console.error(`preview-bench: ${e.message}`);
  process.exit(1);
});
