// The studio's browser tests run headless in Debian's Chromium; each test starts its own studio.
const {defineConfig} = require('@playwright/test');
const path = require('path');

const output = process.env.STUDIO_OUTPUT || path.join(__dirname, 'test-output');

module.exports = defineConfig({
  testDir: __dirname,
  testMatch: '*.test.js',
  outputDir: path.join(output, 'results'),
  timeout: 30000,
  workers: 2,
  reporter: [['list']],
  use: {
    headless: true,
    viewport: {width: 1280, height: 800},
    launchOptions: {
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu'],
    },
    screenshot: 'only-on-failure',
  },
});
