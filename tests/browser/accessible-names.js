// Prints the form fields and buttons of the page at the address given as
// Chromium's accessibility tree names them for screen readers, one
// "<role> "<name>"" a line in document order, then "errors" and the page's
// script errors.
'use strict';
const { drivePublishedPage } = require('./published-page.js');

drivePublishedPage(process.argv[2], async (page, out) => {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  for (const node of nodes) {
    const role = node.role ? node.role.value : '';
    if (!node.ignored && (role === 'textbox' || role === 'button' || role === 'combobox' || role === 'checkbox'))
      out.push(role + ' "' + (node.name ? node.name.value : '') + '"');
  }
});
