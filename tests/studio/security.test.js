// Only the page holding the token, on the studio's own address, may drive the studio; refused
// requests change nothing and the page keeps working.
const http = require('http');
const {test, expect, waitForFullPreview, drawnCount, control} = require('./studio-fixture');

// A raw request, so the Host and Origin headers are exactly the ones given.
function send(port, {path, method = 'GET', headers = {}, body}) {
  return new Promise((resolve, reject) => {
    const request = http.request({host: '127.0.0.1', port, path, method, headers}, (response) => {
      let text = '';
      response.on('data', (d) => { text += d; });
      response.on('end', () => resolve({status: response.statusCode, text}));
    });
    request.on('error', reject);
    if (body) request.write(body);
    request.end();
  });
}

test('requests without the token, from a foreign Host or Origin are refused; the page still works', async ({studioPage: page, studio}) => {
  const own = `127.0.0.1:${studio.port}`;
  const change = JSON.stringify({index: 3, value: '40'});  // Dot Size
  const cases = [
    {what: 'no token', path: '/api/session', headers: {Host: own}, says: 'no token'},
    {what: 'wrong token', path: '/api/session?token=' + '0'.repeat(64), headers: {Host: own}, says: 'wrong token'},
    {what: 'no token, the page', path: '/', headers: {Host: own}, says: 'no token'},
    {what: 'foreign Host (a rebound name)', path: `/api/session?token=${studio.token}`,
      headers: {Host: `attacker.example:${studio.port}`}, says: 'Host'},
    {what: 'own host, other port', path: `/api/session?token=${studio.token}`,
      headers: {Host: `127.0.0.1:${studio.port + 1}`}, says: 'Host'},
    {what: 'foreign Origin', path: `/api/change?token=${studio.token}`, method: 'POST',
      headers: {Host: own, Origin: 'http://attacker.example', 'Content-Type': 'application/json'},
      body: change, says: 'attacker.example'},
    {what: 'foreign Origin with the token in the header', path: '/api/change', method: 'POST',
      headers: {Host: own, Origin: `http://localhost:${studio.port + 1}`, 'X-Dotscreen-Token': studio.token},
      body: change, says: 'not accepted'},
  ];
  for (const c of cases) {
    const reply = await send(studio.port, c);
    expect(reply.status, c.what).toBe(403);
    expect(JSON.parse(reply.text).error, c.what).toContain(c.says);
  }
  // The refused edits changed nothing.
  const size = control(page, 'Dot Size').getByLabel('Dot Size', {exact: true});
  const state = await send(studio.port, {path: `/api/controls?token=${studio.token}`, headers: {Host: `localhost:${studio.port}`}});
  expect(state.status).toBe(200);
  expect(JSON.parse(state.text).controls.find((c) => c.index === 3).value).toBe('10');

  // The page goes on: an edit is taken and previewed.
  const drawn = await drawnCount(page);
  await size.fill('16');
  await size.press('Enter');
  await waitForFullPreview(page, drawn);
  await expect(size).toHaveValue('16.0');
});

test('the token is the only way in: a page without it shows nothing of the session', async ({page, studio}) => {
  const response = await page.goto(`http://127.0.0.1:${studio.port}/`);
  expect(response.status()).toBe(403);
  await expect(page.locator('body')).toContainText('no token');
  await expect(page.locator('#controls')).toHaveCount(0);
});
