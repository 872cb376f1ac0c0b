// The preview is the effect's own render: set by the page's controls, it equals the command's.
const path = require('path');
const {
  test, expect, readPng, render, previewBytes, waitForFullPreview, drawnCount, screenshot, control,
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
