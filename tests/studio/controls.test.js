// The controls follow the effect's own interface rules: enabled states and the conversion of
// the dot distances come back from the host after each user edit.
const {test, expect, waitForFullPreview, drawnCount, screenshot, control} = require('./studio-fixture');

// A control's input; a point's X box stands for the point.
const input = (page, name) => control(page, name)
    .getByLabel(/^Position \d$/.test(name) ? `${name} X` : name, {exact: true});

async function choose(page, name, item) {
  const drawn = await drawnCount(page);
  await input(page, name).selectOption({label: item});
  await waitForFullPreview(page, drawn);
}

test('"Mask" to Layer enables "Mask Target Layer"; None disables "Invert Mask"', async ({studioPage: page}) => {
  await expect(input(page, 'Mask Target Layer')).toBeDisabled();
  await expect(input(page, 'Invert Mask')).toBeEnabled();
  await choose(page, 'Mask', 'Layer');
  await expect(input(page, 'Mask Target Layer')).toBeEnabled();
  await expect(input(page, 'Invert Mask')).toBeEnabled();
  await choose(page, 'Mask', 'None');
  await expect(input(page, 'Mask Target Layer')).toBeDisabled();
  await expect(input(page, 'Invert Mask')).toBeDisabled();
});

test('effector 1 on with a Radial map leaves the custom-map controls disabled', async ({studioPage: page}) => {
  const customMap = ['Custom Map Layer 1', 'Tiling 1', 'Fit to Layer 1', 'Pick Source Color 1'];
  const radial = ['Effect Map 1', 'Size 1', 'Falloff 1', 'Position 1'];
  const topic = page.locator('details[data-topic="Effector1"]');
  await expect(topic).not.toHaveAttribute('open', '');  // topics start as the effect flags them
  await topic.locator('summary').click();
  for (const name of [...customMap, ...radial]) await expect(input(page, name)).toBeDisabled();

  const drawn = await drawnCount(page);
  await input(page, 'Enable Effector 1').check();
  await waitForFullPreview(page, drawn);
  await expect(input(page, 'Effect Map 1')).toHaveValue('3');  // Radial, the default
  for (const name of customMap) await expect(input(page, name), name).toBeDisabled();
  for (const name of radial) await expect(input(page, name), name).toBeEnabled();
  // The point's cross-hair shows on the preview while the effector is on.
  await expect(page.locator('.crosshair[data-param="Position 1"]')).toBeVisible();

  await choose(page, 'Effect Map 1', 'Use Custom Map');
  for (const name of customMap) await expect(input(page, name), name).toBeEnabled();
  await expect(input(page, 'Size 1')).toBeDisabled();
  await screenshot(page, 'studio-effector-custom-map.png');
});

test('"Distance Between" to Centers converts the distances as the effect does, and back', async ({studioPage: page}) => {
  const size = input(page, 'Dot Size');
  let drawn = await drawnCount(page);
  await size.fill('12');
  await size.press('Enter');
  await waitForFullPreview(page, drawn);
  const x = input(page, 'Dot Distance X');
  drawn = await drawnCount(page);
  await x.fill('25');
  await x.press('Enter');
  await waitForFullPreview(page, drawn);

  // Centers measures from centre to centre: the gap plus the dot size, so the grid stays put.
  await choose(page, 'Distance Between', 'Centers');
  await expect(x).toHaveValue('37.0');
  await expect(input(page, 'Dot Distance Y')).toHaveValue('32.0');
  await choose(page, 'Distance Between', 'Dots');
  await expect(x).toHaveValue('25.0');
  await expect(input(page, 'Dot Distance Y')).toHaveValue('20.0');
});

test('a value out of the valid range is refused with the range, and nothing changes', async ({studioPage: page}) => {
  const size = input(page, 'Dot Size');
  const before = await size.inputValue();
  await size.fill('100000');
  await size.press('Enter');
  await expect(page.getByRole('alert')).toContainText('Dot Size');
  await expect(page.getByRole('alert')).toContainText('from');
  await expect(size).toHaveValue(before);
});
