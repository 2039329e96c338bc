// A published page with a navigation menu in headless Chromium
// (playwright-core): opens panes with the mouse and the keyboard, each event
// dispatched in the page, and prints per step how many times the browser
// laid the page out for it (its own count; each step ends reading the
// page's layout, as the frame that shows the pane lays it out) and the
// panes shown, then "errors" and the page's script errors. Arguments: the
// page's path, the ids of two top-level entries with panes, and the text of
// a row of the first one's pane that has a pane of its own.
'use strict';
const { drivePublishedPage } = require('./published-page.js');

const [file, firstId, secondId, nestedRow] = process.argv.slice(2);

drivePublishedPage(file, async (page, out) => {
  await page.evaluate(() => document.fonts.ready);
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Performance.enable');
  const layouts = async () => (await devtools.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name == 'LayoutCount').value;

  // Helpers in the page: an entry by id, a pane row by text, a hover, and
  // the end of a step: the page laid out and the panes shown, each named
  // by its first row.
  await page.evaluate(() => {
    window.qfProbe = {
      entry: (id) => document.getElementById(id),
      row: (text) => Array.from(document.querySelectorAll('[id$="_entry"]'))
        .find((e) => e.textContent.trim().replace(/\W+$/, '') == text),
      hover: (target) => target.dispatchEvent(new MouseEvent('mouseover', {bubbles: true})),
      key: (target, key) => target.dispatchEvent(new KeyboardEvent('keydown', {key: key, bubbles: true})),
      settle: () => {
        void document.documentElement.offsetHeight;
        return Array.from(document.querySelectorAll('[id$="_pane"]'))
          .filter((p) => getComputedStyle(p).display != 'none' && getComputedStyle(p).visibility == 'visible')
          .map((p) => p.querySelector('a').textContent.trim()).join(' ');
      },
    };
  });
  // Each step starts with the page laid out and ends with it laid out
  // again within the same task, so no frame of the browser's own counts.
  const step = async (what, act) => {
    const before = await layouts();
    const shown = await page.evaluate(act, { firstId, secondId, nestedRow });
    out.push(what + ': ' + ((await layouts()) - before) + ', panes [' + shown + ']');
  };
  await page.evaluate(() => void document.documentElement.offsetHeight);
  await step('hover the first entry', (n) => { qfProbe.hover(qfProbe.entry(n.firstId)); return qfProbe.settle(); });
  await step('hover the second entry', (n) => { qfProbe.hover(qfProbe.entry(n.secondId)); return qfProbe.settle(); });
  await step('click the first entry', (n) => { qfProbe.entry(n.firstId).click(); return qfProbe.settle(); });
  await step('hover a row with a pane', (n) => { qfProbe.hover(qfProbe.row(n.nestedRow)); return qfProbe.settle(); });
  await step('hover the second entry again',
             (n) => { qfProbe.hover(qfProbe.entry(n.secondId)); return qfProbe.settle(); });
  await step('Enter on the first entry',
             (n) => { qfProbe.key(qfProbe.entry(n.firstId).closest('a'), 'Enter'); return qfProbe.settle(); });
});
