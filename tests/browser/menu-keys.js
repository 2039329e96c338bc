// A published page with a navigation menu, driven in headless Chromium with
// real key presses and mouse moves (playwright-core): prints one finding per
// line, then "errors" and the page's script errors. Arguments: the page's
// path, the ids of the menu's first three top-level entries (the first and
// the third have panes, the first also a row with a nested pane), and the id
// of a field that follows the menu on the page.
'use strict';
const { drivePublishedPage } = require('./published-page.js');

const [file, firstId, secondId, thirdId, fieldId] = process.argv.slice(2);

drivePublishedPage(file, async (page, out) => {
  // What has the focus (the entry's id, a row's text, or the element's id)
  // and which panes are shown, each named by its first row.
  const state = () => page.evaluate(([ids]) => {
    const shown = (e) => getComputedStyle(e).display != 'none' && getComputedStyle(e).visibility == 'visible';
    const focused = document.activeElement;
    let name = focused.id || focused.tagName;
    const entry = focused.tagName == 'A' && ids.find((id) => focused.contains(document.getElementById(id)));
    if (entry) name = entry;
    else if (focused.closest('[id$="_pane"]')) name = '"' + focused.textContent.trim().replace(/\W+$/, '') + '"';
    const panes = Array.from(document.querySelectorAll('[id$="_pane"]')).filter(shown)
      .map((p) => p.querySelector('a').textContent.trim());
    const expanded = ids.map((id) => String(document.getElementById(id).closest('a').getAttribute('aria-expanded')));
    return 'focus ' + name + ', panes [' + panes.join(' ') + '], expanded ' + expanded.join(' ');
  }, [[firstId, secondId, thirdId]]);
  const step = async (what, keys) => {
    for (const key of keys) await page.keyboard.press(key);
    out.push(what + ': ' + await state());
  };

  await step('Tab', ['Tab']);
  await step('Enter opens', ['Enter']);
  await step('Tab skips the line', ['Tab']);
  await step('Enter on a row with a pane', ['Enter']);
  await step('Escape', ['Escape']);
  await step('Escape again', ['Escape']);
  await step('Space opens', ['Space']);
  await step('Tab past the last row', ['Tab', 'Tab', 'Tab']);
  await step('Tab, Enter', ['Tab', 'Enter']);
  await step('Tab out of the menu', ['Tab']);

  // The mouse does what it did: hovering opens, a click elsewhere closes.
  await page.hover('#' + firstId);
  out.push('hover: ' + await state());
  // A click within 250 ms of opening is the opening click's own.
  await page.waitForFunction(() => Date.now() - window.QfdMenusLastTimeClicked >= 250);
  await page.mouse.click(790, 590);
  out.push('click elsewhere: ' + await state());
  await page.hover('#' + thirdId);
  await page.click('#' + thirdId);
  out.push('hover and click: ' + await state());
  void fieldId;
});
