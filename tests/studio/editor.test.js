// Keyframes, exports, the options dialog and names from the page: each checked against what the
// command makes of the same settings, or against the files left behind.
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const {PNG} = require('pngjs');
const {
  test, expect, startStudio, writeTestPicture, readPng, render, previewBytes, waitForFullPreview,
  drawnCount, screenshot, control,
} = require('./studio-fixture');

async function openStudio(page, studio) {
  await page.goto(studio.address);
  await page.waitForFunction(() => document.body.dataset.work === 'true' && window.studio.busy === 0);
  await waitForFullPreview(page, 0);
}

async function stopped(studio) {
  expect(await studio.stop(), `the studio's exit after SIGINT; stderr: ${studio.errors()}`).toBe(0);
}

// Moves the time bar to a frame as a release of its knob there does (one change, no drag), and
// waits for its full preview.
async function goToFrame(page, position) {
  const drawn = await drawnCount(page);
  await page.evaluate((p) => {
    const time = document.getElementById('time');
    time.value = p;
    time.dispatchEvent(new Event('change'));
  }, position);
  await waitForFullPreview(page, drawn);
}

async function setNumber(page, name, value) {
  const drawn = await drawnCount(page);
  const box = control(page, name).getByLabel(name, {exact: true});
  await box.fill(String(value));
  await box.press('Enter');
  await waitForFullPreview(page, drawn);
}

function expectPreviewEquals(got, file) {
  const want = readPng(file);
  expect([got.width, got.height]).toEqual([want.width, want.height]);
  expect(got.bytes.equals(want.data), `preview bytes equal ${path.basename(file)}`).toBe(true);
}

function probe(file, entries) {
  return JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-count_frames', '-show_entries',
                                             entries, '-of', 'json', file], {encoding: 'utf8'}));
}

test('two keyframes on Global Rotation: the frame between equals dotscreen render --key', async ({page, workDir}) => {
  const picture = path.join(workDir, 'picture.png');
  writeTestPicture(picture);
  for (let f = 0; f < 12; f++) {
    fs.copyFileSync(picture, path.join(workDir, `seq.${String(f).padStart(4, '0')}.png`));
  }
  const studio = await startStudio([path.join(workDir, 'seq.####.png')]);
  try {
    await openStudio(page, studio);
    const rotation = control(page, 'Global Rotation');
    await rotation.getByLabel('Animate').click();
    await expect(rotation.getByLabel('Animate')).toHaveAttribute('aria-pressed', 'true');
    await goToFrame(page, 10);
    await setNumber(page, 'Global Rotation', 90);
    await expect(page.locator('.keyframe-mark')).toHaveCount(2);
    await goToFrame(page, 5);

    const keyed = path.join(workDir, 'keyed.png');
    render([picture, '-o', keyed, '--frame', '5', '--key', 'Global Rotation@0=0',
            '--key', 'Global Rotation@10=90']);
    expectPreviewEquals(await previewBytes(page), keyed);
    await screenshot(page, 'studio-keyframes.png');

    // Previous keyframe, then Hold there: frame 5 shows frame 0's value.
    await rotation.getByLabel('Previous keyframe').click();
    await expect(page.locator('#frame-number')).toHaveText('0');
    await waitForFullPreview(page, 0);
    let drawn = await drawnCount(page);
    await rotation.getByLabel('Interpolation').selectOption('hold');
    await waitForFullPreview(page, drawn);
    await rotation.getByLabel('Next keyframe').click();
    await expect(page.locator('#frame-number')).toHaveText('10');
    await goToFrame(page, 5);
    const held = path.join(workDir, 'held.png');
    render([picture, '-o', held, '--frame', '5', '--set', 'Global Rotation=0']);
    expectPreviewEquals(await previewBytes(page), held);
  } finally {
    await stopped(studio);
  }
});

test('export of a 24-frame clip with audio: progress events, 24 frames and the audio; a cancel half-way leaves no file', async ({page, workDir}) => {
  test.setTimeout(60000);  // the cancelled export's frames are slow on purpose
  const clip = path.join(workDir, 'clip.mp4');
  execFileSync('ffmpeg', ['-nostdin', '-v', 'error', '-f', 'lavfi', '-i', 'testsrc=size=160x90:rate=24',
                          '-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=44100', '-t', '1',
                          '-c:v', 'libx264', '-pix_fmt', 'yuv420p', '-c:a', 'aac', '-shortest', clip]);
  const studio = await startStudio([clip, '--folder', workDir]);
  try {
    await openStudio(page, studio);
    await page.getByRole('button', {name: 'Export\u2026'}).click();
    await page.getByLabel('Export name').fill('out.mp4');
    await page.getByRole('button', {name: 'Start'}).click();
    await page.waitForFunction(() => window.studioWork.exportEvents.some((e) => e.state === 'done'));
    const events = await page.evaluate(() => window.studioWork.exportEvents);
    const done = new Set(events.map((e) => e.framesDone));
    expect(done.size, 'distinct progress figures seen').toBeGreaterThan(2);
    expect(events.at(-1)).toMatchObject({state: 'done', framesDone: 24, frameCount: 24});
    await screenshot(page, 'studio-export.png');
    const out = path.join(workDir, 'out.mp4');
    const streams = probe(out, 'stream=codec_type,nb_read_frames').streams;
    expect(streams.find((s) => s.codec_type === 'video').nb_read_frames).toBe('24');
    expect(streams.some((s) => s.codec_type === 'audio'), 'the audio is there').toBe(true);


    // Large stars all on one centre make each frame slow enough to cancel half-way.
    await page.getByRole('button', {name: 'Close'}).click();
    for (const [name, item] of [['Dot Shape', 'Star'], ['Distance Between', 'Centers']]) {
      const drawn = await drawnCount(page);
      await control(page, name).getByLabel(name, {exact: true}).selectOption({label: item});
      await waitForFullPreview(page, drawn);
    }
    for (const [name, value] of [['Dot Size', 200], ['Dot Distance X', 0], ['Dot Distance Y', 0]]) {
      await setNumber(page, name, value);
    }
    await page.evaluate(() => { window.studioWork.exportEvents = []; });
    await page.getByRole('button', {name: 'Export\u2026'}).click();
    await page.getByLabel('Export name').fill('cancelled.mp4');
    await page.getByRole('button', {name: 'Start'}).click();
    await page.waitForFunction(() => window.studioWork.exportEvents.some((e) => e.framesDone >= 2));
    await page.getByRole('button', {name: 'Cancel export'}).click();
    await page.waitForFunction(() => window.studioWork.exportEvents.some((e) => e.state !== 'running'));
    const end = (await page.evaluate(() => window.studioWork.exportEvents)).at(-1);
    expect(end.state).toBe('cancelled');
    expect(end.framesDone).toBeLessThan(24);
    expect(fs.readdirSync(workDir).sort()).toEqual(['clip.mp4', 'out.mp4']);
  } finally {
    await stopped(studio);
  }
});

test('options: store, restart, the stored defaults are in force; restore brings the built-in ones back', async ({page, workDir}) => {
  const picture = path.join(workDir, 'picture.png');
  writeTestPicture(picture);
  const env = {XDG_CONFIG_HOME: path.join(workDir, 'config')};
  const dotSize = () => control(page, 'Dot Size').getByLabel('Dot Size', {exact: true});
  const pressInOptions = async (id) => {
    await page.getByRole('button', {name: 'Options\u2026'}).click();
    const button = page.locator(`.dialog-frame [data-control="${id}"]`);
    await expect(button).toBeEnabled();
    await expect(page.locator('.dialog-frame img')).toHaveJSProperty('naturalWidth', 365);
    await button.click();
    await page.waitForFunction(() => window.studioWork.messages.length > 0);
    return page.evaluate(() => window.studioWork.messages.pop());
  };

  let studio = await startStudio([picture], env);
  try {
    await openStudio(page, studio);
    await setNumber(page, 'Dot Size', 33);
    await page.getByRole('button', {name: 'Options\u2026'}).click();
    await screenshot(page, 'studio-options.png');
    await page.keyboard.press('Escape');
    expect(await pressInOptions(2001)).toContain('Stored the current values');
  } finally {
    await stopped(studio);
  }
  studio = await startStudio([picture], env);
  try {
    await openStudio(page, studio);
    await expect(dotSize()).toHaveValue('33.0');
    const expected = path.join(workDir, 'stored.png');
    render([picture, '-o', expected, '--set', 'Dot Size=33']);
    expectPreviewEquals(await previewBytes(page), expected);
    expect(await pressInOptions(2002)).toContain('Restored the built-in defaults');
  } finally {
    await stopped(studio);
  }
  studio = await startStudio([picture], env);
  try {
    await openStudio(page, studio);
    await expect(dotSize()).toHaveValue('10.0');
    expect(fs.existsSync(path.join(env.XDG_CONFIG_HOME, 'VELLUM'))).toBe(false);
  } finally {
    await stopped(studio);
  }
});

test('an export name with ../ or a separator is refused, and the page goes on working', async ({page, workDir}) => {
  const picture = path.join(workDir, 'picture.png');
  writeTestPicture(picture);
  const folder = path.join(workDir, 'work');
  fs.mkdirSync(folder);
  const studio = await startStudio([picture, '--folder', folder]);
  try {
    await openStudio(page, studio);
    await page.getByRole('button', {name: 'About'}).click();
    await expect(page.locator('.about-text')).toContainText('Dotscreen 1.5.4 Release');
    await page.getByRole('button', {name: 'Close'}).click();
    await page.getByRole('button', {name: 'Export\u2026'}).click();
    for (const name of ['../escaped.png', 'sub/inside.png', '..']) {
      await page.getByLabel('Export name').fill(name);
      await page.getByRole('button', {name: 'Start'}).click();
      await expect(page.locator('#message')).toContainText(`cannot export to '${name}'`);
    }
    expect(fs.readdirSync(workDir).sort()).toEqual(['picture.png', 'work']);
    expect(fs.readdirSync(folder)).toEqual([]);
    await page.getByLabel('Export name').fill('still.png');
    await page.getByRole('button', {name: 'Start'}).click();
    await page.waitForFunction(() => window.studioWork.exportEvents.some((e) => e.state === 'done'));
    await page.getByRole('button', {name: 'Close'}).click();
    // The exported still is the preview.
    expectPreviewEquals(await previewBytes(page), path.join(folder, 'still.png'));
    await setNumber(page, 'Dot Size', 14);
  } finally {
    await stopped(studio);
  }
});

test('an upload too large or not a picture is refused with the reason, and the page goes on working', async ({page, workDir}) => {
  const picture = path.join(workDir, 'picture.png');
  writeTestPicture(picture);
  const studio = await startStudio([picture, '--folder', workDir, '--max-upload', '1']);
  try {
    await openStudio(page, studio);
    const file = control(page, 'Mask Target Layer').getByLabel('Mask Target Layer file');
    const refusals = [
      [{name: 'huge.png', mimeType: 'image/png', buffer: Buffer.alloc(2 << 20, 7)},
       "'huge.png' is 2.0 MB, more than the studio takes (uploads up to 1.0 MB)"],
      [{name: 'notes.png', mimeType: 'image/png', buffer: Buffer.from('just words\n')},
       "'notes.png' is neither a picture nor a clip"],
    ];
    for (const [upload, message] of refusals) {
      await file.setInputFiles(upload);
      await expect(page.locator('#message')).toContainText(message);
    }
    expect(fs.readdirSync(path.join(workDir, 'dotscreen-uploads'))).toEqual([]);
    // A picture is taken, kept by what it holds, and shown as the layer.
    await file.setInputFiles({name: 'matte.bin', mimeType: 'application/octet-stream',
                              buffer: fs.readFileSync(picture)});
    await expect(control(page, 'Mask Target Layer').locator('select option:checked'))
        .toContainText('layer-');
    expect(fs.readdirSync(path.join(workDir, 'dotscreen-uploads'))).toEqual([
      expect.stringMatching(/^layer-\d+-\d+\.png$/)]);
    await setNumber(page, 'Dot Size', 14);
  } finally {
    await stopped(studio);
  }
});

test('a clip dropped on a layer moves with the frame: each frame equals dotscreen render of it', async ({page, workDir}) => {
  const picture = path.join(workDir, 'picture.png');
  writeTestPicture(picture);
  for (let f = 0; f < 3; f++) {
    fs.copyFileSync(picture, path.join(workDir, `seq.${String(f).padStart(4, '0')}.png`));
  }
  // A lossless clip whose frames uncover other parts of the picture.
  const {width, height} = readPng(picture);
  for (let f = 0; f < 3; f++) {
    const png = new PNG({width, height});
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const inside = Math.floor((x * 3) / width) === f;
        png.data.set([255, 255, 255, inside ? 255 : 0], (y * width + x) * 4);
      }
    }
    fs.writeFileSync(path.join(workDir, `matte${f}.png`), PNG.sync.write(png));
  }
  const clip = path.join(workDir, 'matte.mkv');
  execFileSync('ffmpeg', ['-v', 'error', '-y', '-framerate', '30', '-i',
                          path.join(workDir, 'matte%d.png'), '-c:v', 'ffv1', '-pix_fmt', 'bgra',
                          clip]);
  const sequence = path.join(workDir, 'seq.####.png');
  const studio = await startStudio([sequence, '--folder', workDir]);
  try {
    await openStudio(page, studio);
    const drawn = await drawnCount(page);
    await control(page, 'Mask').getByLabel('Mask', {exact: true}).selectOption({label: 'Layer'});
    await waitForFullPreview(page, drawn);
    const uploaded = await drawnCount(page);
    await control(page, 'Mask Target Layer').getByLabel('Mask Target Layer file')
        .setInputFiles({name: 'matte.mkv', mimeType: 'video/x-matroska',
                        buffer: fs.readFileSync(clip)});
    await expect(control(page, 'Mask Target Layer').locator('select option:checked'))
        .toContainText('layer-');
    await waitForFullPreview(page, uploaded);
    const previews = [];
    for (const frame of [2, 0]) {
      await goToFrame(page, frame);
      const want = path.join(workDir, `want.####.png`);
      render([sequence, '--frames', `${frame}-${frame}`, '-o', want, '--set', 'Mask=Layer',
              '--set', `Mask Target Layer=${clip}`]);
      const got = await previewBytes(page);
      expectPreviewEquals(got, path.join(workDir, `want.${String(frame).padStart(4, '0')}.png`));
      previews.push(got.bytes);
    }
    expect(previews[0].equals(previews[1]), 'the clip\'s frames differ').toBe(false);
  } finally {
    await stopped(studio);
  }
});

test('a look from the gallery: the preview changes and equals dotscreen render --preset of that look', async ({studioPage: page, picture, workDir}) => {
  const before = await previewBytes(page);
  await page.getByRole('button', {name: 'Looks\u2026'}).click();
  const looks = page.locator('.looks-grid .look');
  await expect(looks.first()).toBeVisible();
  expect(await looks.count()).toBeGreaterThanOrEqual(10);
  await expect(page.locator('.look[data-drawn="true"]')).toHaveCount(await looks.count());
  await screenshot(page, 'studio-looks.png');
  const drawn = await drawnCount(page);
  await page.locator('.look[data-look="star-screen"]').click();
  await waitForFullPreview(page, drawn);
  await expect(control(page, 'Dot Shape').getByLabel('Dot Shape', {exact: true})).toHaveValue('5');
  const got = await previewBytes(page);
  expect(got.bytes.equals(before.bytes), 'the look changed the preview').toBe(false);

  // The look's values as a preset; the paper it names is left out, since the preview shows the
  // render itself and the command lays the render over the paper.
  const lookFile = path.join(path.dirname(path.dirname(process.env.DOTSCREEN)), 'share', 'dotscreen', 'looks', 'star-screen.json');
  const look = JSON.parse(fs.readFileSync(lookFile, 'utf8'));
  delete look.background;
  const preset = path.join(workDir, 'star-screen.json');
  fs.writeFileSync(preset, JSON.stringify(look));
  const expected = path.join(workDir, 'look.png');
  render([picture, '-o', expected, '--preset', preset]);
  expectPreviewEquals(got, expected);
});
