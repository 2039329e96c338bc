// Opens a published page (a file, or an address) in headless Chromium (playwright-core) in a window
// of 800 x 600, as the project's other browser tests open pages, and lets
// steps(page, out) drive it; then prints the lines steps put in out (and
// what failed, if anything did), then "errors" and the page's script errors.
'use strict';
const { chromium } = require('playwright-core');

async function drivePublishedPage(file, steps) {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--no-first-run', '--disable-quic', '--disable-sync', '--hide-scrollbars',
           '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1'],
  });
  const errors = [];
  const out = [];
  try {
    const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(file.includes('://') ? file : 'file://' + file);
    await steps(page, out);
  } catch (e) {
    out.push('failed: ' + e.message);
  } finally {
    await browser.close();
  }
  out.push('errors ' + errors.join(' | '));
  process.stdout.write(out.join('\n') + '\n');
}

module.exports = { drivePublishedPage };
