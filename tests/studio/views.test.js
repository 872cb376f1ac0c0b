// The preview's views and tools: the dot layer alone, before/after, points dragged on the
// preview, and the time bar of a sequence.
const fs = require('fs');
const path = require('path');
const {PNG} = require('pngjs');
const {
  test, expect, startStudio, readPng, render, previewBytes, waitForFullPreview, drawnCount,
  screenshot, control,
} = require('./studio-fixture');

test('the dot layer alone is the render with the background cleared, over a checkerboard', async ({studioPage: page, picture, workDir}) => {
  let drawn = await drawnCount(page);
  await page.locator('#view').selectOption('dots');
  await waitForFullPreview(page, drawn);
  const expected = path.join(workDir, 'dots.png');
  render([picture, '-o', expected, '--set', 'Clear Background=on']);
  const got = await previewBytes(page);
  expect(got.bytes.equals(readPng(expected).data)).toBe(true);
  await expect(page.locator('#stage')).toHaveClass(/checker/);
  // The user's own value is untouched.
  await expect(control(page, 'Clear Background').getByLabel('Clear Background')).not.toBeChecked();

  drawn = await drawnCount(page);
  await page.locator('#view').selectOption('split');
  await waitForFullPreview(page, drawn);
  await expect(page.locator('#before')).toBeVisible();
  await expect(page.locator('#split-handle')).toBeVisible();
  const halves = await page.evaluate(() => {
    const before = document.getElementById('before');
    return {clip: before.style.clipPath, drawn: before.width > 0};
  });
  expect(halves).toEqual({clip: 'inset(0px 50% 0px 0px)', drawn: true});
});

test('dragging the cross-hair sets the point; 1:1 maps screen pixels to layer pixels', async ({studioPage: page, picture, workDir}) => {
  // Fit: the whole layer in the viewer at its own aspect; 1:1: a layer pixel a screen pixel.
  const viewer = await page.locator('#viewer').boundingBox();
  const fitted = await page.locator('#result').boundingBox();
  expect(fitted.width <= viewer.width + 0.5 && fitted.height <= viewer.height + 0.5).toBe(true);
  expect(Math.min(viewer.width - fitted.width, viewer.height - fitted.height)).toBeLessThan(1);
  expect(fitted.width / fitted.height).toBeCloseTo(240 / 160, 2);
  await page.getByRole('button', {name: '1:1'}).click();
  const canvas = await page.locator('#result').boundingBox();
  expect(canvas.width).toBe(240);
  const mark = page.locator('.crosshair[data-param="Center Position"]');
  const start = await mark.boundingBox();
  const drawn = await drawnCount(page);
  await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2);
  await page.mouse.down();
  await page.mouse.move(canvas.x + 70.5, canvas.y + 40.5, {steps: 5});
  await page.mouse.up();
  await waitForFullPreview(page, drawn);
  await expect(control(page, 'Center Position').getByLabel('Center Position X')).toHaveValue('71');
  await expect(control(page, 'Center Position').getByLabel('Center Position Y')).toHaveValue('41');

  const expected = path.join(workDir, 'moved.png');
  render([picture, '-o', expected, '--set', 'Center Position=71,41']);
  expect((await previewBytes(page)).bytes.equals(readPng(expected).data)).toBe(true);
});

test('a sequence gets a time bar: the frame number and the preview follow it', async ({page, workDir}) => {
  for (let f = 1; f <= 3; f++) {
    const png = new PNG({width: 64, height: 48});
    for (let i = 0; i < 64 * 48; i++) {
      png.data.set([(i * f) % 256, 40 * f, 255 - 60 * f, 255], i * 4);
    }
    fs.writeFileSync(path.join(workDir, `shot.000${f}.png`), PNG.sync.write(png));
  }
  const pattern = path.join(workDir, 'shot.####.png');
  const studio = await startStudio([pattern]);
  try {
    await page.goto(studio.address);
    await waitForFullPreview(page, 0);
    await expect(page.locator('#timebar')).toBeVisible();
    await expect(page.locator('#frame-number')).toHaveText('1');
    const drawn = await drawnCount(page);
    await page.getByLabel('Time').fill('1');  // the second of the three frames
    await waitForFullPreview(page, drawn);
    await expect(page.locator('#frame-number')).toHaveText('2');
    render([pattern, '--frames', '2-2', '-o', path.join(workDir, 'out.####.png')]);
    const want = readPng(path.join(workDir, 'out.0002.png'));
    const got = await previewBytes(page);
    expect(got.bytes.equals(want.data)).toBe(true);

    // Play steps through the frames, each drawn before the next, and wraps round; pause stops.
    // Watched on every animation frame: expect's own polling steps are multiples of the
    // cycle of three frames at 30 fps and can see the same frame each time.
    const shows = (n) => page.waitForFunction(
        (n) => document.querySelector('#frame-number').textContent === n, n, {polling: 'raf'});
    await page.getByRole('button', {name: 'Play'}).click();
    await shows('3');
    await shows('1');
    await page.getByRole('button', {name: 'Pause'}).click();
    await page.waitForFunction(() => window.studio.busy === 0);
    const stopped = await page.locator('#frame-number').textContent();
    await page.waitForTimeout(300);
    await expect(page.locator('#frame-number')).toHaveText(stopped);
    expect(await page.evaluate(() => window.studio.lastPreview.frame)).toBe(+stopped);
  } finally {
    expect(await studio.stop()).toBe(0);
  }
});
