// The preview is the effect's own render: set by the page's controls, it equals the command's.
const path = require('path');
const {execFileSync} = require('child_process');
const {
  test, expect, startStudio, writeTestPicture, readPng, render, previewBytes, waitForFullPreview,
  drawnCount, screenshot, control,
} = require('./studio-fixture');

test('controls set Dot Size and Dot Shape; the full preview equals dotscreen render', async ({studioPage: page, picture, workDir}) => {
  let drawn = await drawnCount(page);
  const size = control(page, 'Dot Size').getByLabel('Dot Size', {exact: true});
  await size.fill('14');
  await size.press('Enter');
  await waitForFullPreview(page, drawn);
  drawn = await drawnCount(page);
  await control(page, 'Dot Shape').getByLabel('Dot Shape').selectOption({label: 'Star'});
  await waitForFullPreview(page, drawn);

  const expected = path.join(workDir, 'expected.png');
  render([picture, '-o', expected, '--set', 'Dot Size=14', '--set', 'Dot Shape=Star']);
  const want = readPng(expected);
  const got = await previewBytes(page);
  expect([got.width, got.height]).toEqual([want.width, want.height]);
  expect(got.bytes.equals(want.data), 'preview bytes equal the render').toBe(true);

  // What the canvas shows is those bytes too (the picture is opaque, so nothing is lost to
  // the canvas's premultiplied storage).
  const shown = await page.evaluate(() => {
    const c = document.getElementById('result');
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  expect(Buffer.from(shown).equals(want.data), 'canvas pixels equal the render').toBe(true);
  await screenshot(page, 'studio-star-dots.png');
});

test('dragging a slider previews at the host\'s draft resolution; letting go renders in full', async ({page, workDir}) => {
  const picture = path.join(workDir, 'wide.png');
  writeTestPicture(picture, 1280, 480);
  const studio = await startStudio([picture]);
  try {
    await page.goto(studio.address);
    await waitForFullPreview(page, 0);
    const slider = control(page, 'Dot Size').getByLabel('Dot Size slider');
    const box = await slider.boundingBox();
    await page.mouse.move(box.x + box.width * 0.1, box.y + box.height / 2);
    await page.mouse.down();
    for (let i = 1; i <= 8; i++) await page.mouse.move(box.x + box.width * (0.1 + i * 0.02), box.y + box.height / 2);
    await page.waitForFunction(() => window.studio.lastPreview.draft);
    const draft = await page.evaluate(() => [window.studio.lastPreview.width, window.studio.lastPreview.height]);
    expect(draft).toEqual([640, 240]);  // 1/2: the longer side at most 640
    const drawn = await drawnCount(page);
    await page.mouse.up();
    await waitForFullPreview(page, drawn);
    const size = await control(page, 'Dot Size').getByLabel('Dot Size', {exact: true}).inputValue();
    const expected = path.join(workDir, 'expected.png');
    render([picture, '-o', expected, '--set', `Dot Size=${size}`]);
    const got = await previewBytes(page);
    expect([got.width, got.height]).toEqual([1280, 480]);
    expect(got.bytes.equals(readPng(expected).data)).toBe(true);
  } finally {
    expect(await studio.stop()).toBe(0);
  }
});

test('a halftone from the picture\'s own brightness and colours, set through the controls', async ({page, workDir}) => {
  const picture = path.join(workDir, 'demo.png');
  execFileSync(process.env.DOTSCREEN, ['demo', '--picture', picture]);
  const studio = await startStudio([picture]);
  const values = [
    ['Dot Size', '14'], ['Distance Between', 'Centers'], ['Dot Distance X', '12'],
    ['Dot Distance Y', '12'], ['Global Rotation', '30'], ['Mask', 'None'],
    ['Clear Background', 'on'], ['Enable Effector 1', 'on'], ['Effect Map 1', 'Use Custom Map'],
    ['Custom Map Layer 1', 'self'], ['Fit to Layer 1', 'on'], ['Pick Source Color 1', 'on'],
    ['Absolute 1', 'on'], ['ABS Size 1', '0'], ['Ratio Size 1', '1.2'],
  ];
  try {
    await page.setViewportSize({width: 1400, height: 820});
    await page.goto(studio.address);
    await waitForFullPreview(page, 0);
    await page.locator('details[data-topic="Effector1"] summary').click();
    for (const [name, value] of values) {
      const drawn = await drawnCount(page);
      const field = control(page, name).getByLabel(name, {exact: true});
      const tag = await field.evaluate((e) => `${e.tagName}:${e.type}`);
      if (tag === 'INPUT:checkbox') await field.check();
      else if (tag.startsWith('SELECT') && name.includes('Layer')) await field.selectOption(value);
      else if (tag.startsWith('SELECT')) await field.selectOption({label: value});
      else {
        await field.fill(value);
        await field.press('Enter');
      }
      await waitForFullPreview(page, drawn);
    }
    const expected = path.join(workDir, 'expected.png');
    render([picture, '-o', expected, ...values.flatMap(([n, v]) => ['--set', `${n}=${v}`])]);
    const want = readPng(expected);
    const got = await previewBytes(page);
    expect(got.bytes.equals(want.data)).toBe(true);
    await screenshot(page, 'studio-readme.png');
  } finally {
    expect(await studio.stop()).toBe(0);
  }
});
