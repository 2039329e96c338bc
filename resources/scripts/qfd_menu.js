// Drop-down panes of the navigation menus Quillfold publishes. The page
// builds one qfd_menu per menu bar and hands it each top-level entry's rows
// as a flat array of (text as HTML, link or nested row array, target).
// Loading this file twice (two menus) keeps the menus already made.
//
// From the keyboard a menu works as a disclosure navigation: Enter or Space
// on a top-level entry with a pane (Space or the down arrow when the entry
// is a link of its own) opens the pane and focuses its first row, Tab walks
// the rows and goes on to the next entry, a row with a pane of its own opens
// it the same way, Escape closes the innermost pane and gives the focus back
// to what opened it, and the focus leaving the menu closes its panes.

var qfd_allmenus = window.qfd_allmenus || [];
var QfdMenusLastTimeClicked = window.QfdMenusLastTimeClicked || 0;

function qfd_menu(elementid, menuidsuffix, panepadding, animations, openViaMouseHovering)
{
    this.subMenuParent = document.getElementById(elementid);
    this.entryHolder = this.subMenuParent ? this.subMenuParent.getElementsByTagName('div')[0] : null;
    if (this.entryHolder && this.entryHolder.id && this.entryHolder.id.indexOf('_menualignmentwrapper') >= 0)
    {
        this.subMenuParent = this.entryHolder;
        this.entryHolder = this.subMenuParent.getElementsByTagName('div')[0];
    }
    this.root = document.getElementById(elementid);
    this.rootEntries = [];
    // The link around each root entry: what the keyboard focuses.
    this.rootLinks = [];
    this.panes = [];
    this.menuidsuffix = menuidsuffix;
    this.panepadding = panepadding;
    this.openViaMouseHovering = openViaMouseHovering;
    this.visiblePane = null;
    // The open nested panes, each one opened from a row of the one before.
    this.openSubMenus = [];
    QfdMenusLastTimeClicked = 0;
    this.useAnimations = animations != null;
    this.fadeAnimation = this.useAnimations && animations.indexOf('fadeMenus') >= 0;
    this.moveHeightAnimation = this.useAnimations && animations.indexOf('moveHeight') >= 0;

    qfd_allmenus.push(this);
    window.qfd_allmenus = qfd_allmenus;

    // One listener for all menus, added once; the page's own click
    // handlers stay as they are.
    if (!window.qfd_menuClickListener)
    {
        window.qfd_menuClickListener = function(event) { qfd_menu.prototype.clickedOutside(event); };
        document.addEventListener('click', window.qfd_menuClickListener, false);
    }

    if (this.subMenuParent)
        this.subMenuParent.style.overflow = 'visible';
    if (this.entryHolder)
        this.entryHolder.style.overflow = 'hidden';

    if (this.root)
    {
        var menu = this;
        this.root.addEventListener('keydown', function(event) { menu.onKeyDown(event); }, false);
        // A press of the mouse on a part of the menu that takes no focus
        // (a pane's padding) moves the focus out of it for a moment: that
        // closes nothing, the click decides.
        this.pointerInside = false;
        this.root.addEventListener('mousedown', function() { menu.pointerInside = true; }, false);
        document.addEventListener('mouseup', function() { menu.pointerInside = false; }, false);
        this.root.addEventListener('focusout', function(event)
        {
            if (!menu.pointerInside && !(event.relatedTarget && menu.root.contains(event.relatedTarget)))
                menu.closeOwnPanes();
        }, false);
    }
}

qfd_menu.prototype.noteTime = function()
{
    QfdMenusLastTimeClicked = new Date().getTime();
    window.QfdMenusLastTimeClicked = QfdMenusLastTimeClicked;
};

qfd_menu.prototype.createMenuForItem = function(menuelementid, elementData)
{
    var element = document.getElementById(menuelementid);
    if (!element)
        return;
    var index = this.rootEntries.length;
    this.rootEntries.push(element);
    var link = element.parentNode && element.parentNode.tagName == 'A' ? element.parentNode : null;
    this.rootLinks.push(link);
    var pane = null;
    if (elementData && elementData.length > 0)
        pane = this.createMenuElements(element, elementData);
    this.panes[index] = pane;
    if (pane && link)
    {
        pane.qfdOpener = link;
        link.setAttribute('aria-expanded', 'false');
    }
    var menu = this;
    element.addEventListener('click', function(event)
    {
        menu.markOwnClick(event);
        menu.onMenuitemHovered(element, true);
    }, false);
    if (this.openViaMouseHovering)
        element.addEventListener('mouseover', function() { menu.onMenuitemHovered(element, false); }, false);
};

// The widest of the rows' texts as the pane will show them (a nested row
// without its arrow; separators not at all): all put in at once and read
// together, so that the browser lays the page out once for a pane, not once
// for every row.
qfd_menu.prototype.measureRows = function(items)
{
    var spans = [];
    for (var i = 0; i + 2 < items.length; i += 3)
    {
        if (items[i] == '-')
            continue;
        var span = document.createElement('span');
        span.innerHTML = items[i];
        if (items[i + 1] instanceof Array)
        {
            var parts = span.getElementsByTagName('span');
            if (parts.length > 0)
                span.innerHTML = parts[0].innerHTML;
        }
        span.style.whiteSpace = 'nowrap';
        this.entryHolder.appendChild(span);
        spans.push(span);
    }
    var width = 0;
    for (var j = 0; j < spans.length; ++j)
        width = Math.max(width, spans[j].offsetWidth);
    for (var k = 0; k < spans.length; ++k)
        this.entryHolder.removeChild(spans[k]);
    return width;
};

qfd_menu.prototype.createMenuElements = function(parentElement, items, parentPane)
{
    var pane = document.createElement('div');
    pane.style.position = 'absolute';
    pane.style.left = parentElement.offsetLeft + 'px';
    pane.style.top = (parentElement.clientHeight + this.panepadding) + 'px';
    pane.style.overflow = 'visible';
    pane.style.zIndex = 10;
    pane.id = this.menuidsuffix + '_pane';
    pane.style.visibility = 'hidden';
    pane.style.display = 'block';
    if (this.fadeAnimation)
        pane.style.transition = 'opacity 0.5s ease-out';
    pane.qfdParentElement = parentElement;
    pane.qfdParentPane = parentPane || null;
    pane.qfdEntries = [];
    this.subMenuParent.appendChild(pane);

    var width = this.measureRows(items);
    var anyNested = false;
    var menu = this;
    pane.qfdLinks = [];
    for (var i = 0; i + 2 < items.length; i += 3)
    {
        var text = items[i];
        var content = items[i + 1];
        var target = items[i + 2];
        var nested = content instanceof Array;
        var link = document.createElement('a');
        var entry = document.createElement('div');
        link.appendChild(entry);
        if (text == '-')
        {
            var line = document.createElement('hr');
            line.id = this.menuidsuffix + '_hr';
            entry.appendChild(line);
            // A line is nothing to go to.
            link.tabIndex = -1;
        }
        else
            entry.innerHTML = text;
        entry.id = this.menuidsuffix + '_entry';
        if (nested)
        {
            anyNested = true;
            var nestedPane = this.createMenuElements(parentElement, content, pane);
            nestedPane.qfdRow = entry;
            nestedPane.qfdOpener = link;
            link.qfdNestedPane = nestedPane;
            // Reached by Tab like the other rows.
            link.href = 'javascript:void(0);';
            link.setAttribute('aria-expanded', 'false');
            (function(child)
            {
                var open = function(event)
                {
                    menu.onSubMenuEntryHovered(child);
                    if (event && event.type == 'click')
                    {
                        menu.markOwnClick(event);
                        event.preventDefault();
                    }
                };
                entry.addEventListener('click', open, false);
                entry.addEventListener('mouseover', open, false);
            })(nestedPane);
        }
        else
        {
            link.href = content;
            if (target)
                link.target = target;
            // Moving onto a row without a pane leaves the branch opened
            // from a sibling row.
            entry.addEventListener('mouseover', function() { menu.closeSubMenusBelow(pane); }, false);
        }
        pane.appendChild(link);
        pane.qfdEntries.push(entry);
        pane.qfdLinks.push(link);
    }
    if (anyNested)
        width += 20;
    for (var j = 0; j < pane.qfdEntries.length; ++j)
        pane.qfdEntries[j].style.width = width + 'px';
    pane.style.width = (width + 2 * this.panepadding) + 'px';
    pane.style.whiteSpace = 'nowrap';
    this.hidePane(pane);
    return pane;
};

// The pane's first row the keyboard can go to.
qfd_menu.prototype.focusFirstRow = function(pane)
{
    for (var i = 0; i < pane.qfdLinks.length; ++i)
        if (pane.qfdLinks[i].tabIndex >= 0)
        {
            pane.qfdLinks[i].focus();
            return;
        }
};

qfd_menu.prototype.paneHolding = function(node)
{
    while (node && node != this.root)
    {
        if (node.qfdLinks)
            return node;
        node = node.parentNode;
    }
    return null;
};

qfd_menu.prototype.onKeyDown = function(event)
{
    var key = event.key;
    var target = event.target;
    var rootIndex = this.rootLinks.indexOf(target);
    if (key == 'Escape' || key == 'Esc')
    {
        var innermost = this.openSubMenus.length > 0 ? this.openSubMenus[this.openSubMenus.length - 1]
                                                     : this.visiblePane;
        if (!innermost)
            return;
        if (innermost == this.visiblePane)
            this.closeOwnPanes();
        else
            this.closeSubMenusBelow(innermost.qfdParentPane);
        if (innermost.qfdOpener)
            innermost.qfdOpener.focus();
        event.preventDefault();
        return;
    }
    var opens = key == 'Enter' || key == ' ' || key == 'Spacebar' || key == 'ArrowDown' || key == 'Down';
    if (rootIndex >= 0 && this.panes[rootIndex])
    {
        var ownLink = target.getAttribute('href') && target.getAttribute('href').indexOf('javascript:') != 0;
        // Enter on an entry that is a link follows the link.
        if (!opens || (key == 'Enter' && ownLink))
            return;
        event.preventDefault();
        this.noteTime();
        if (this.panes[rootIndex] == this.visiblePane && key != 'ArrowDown' && key != 'Down')
        {
            this.closeAllMenus();
            return;
        }
        this.showMenuPaneWithIndex(rootIndex);
        this.focusFirstRow(this.panes[rootIndex]);
        return;
    }
    var pane = this.paneHolding(target);
    if (!pane)
        return;
    if (target.qfdNestedPane && (opens || key == 'ArrowRight' || key == 'Right'))
    {
        event.preventDefault();
        this.onSubMenuEntryHovered(target.qfdNestedPane);
        if (this.openSubMenus.indexOf(target.qfdNestedPane) >= 0)
            this.focusFirstRow(target.qfdNestedPane);
        return;
    }
    // Tab from the last row of the pane goes on to the next entry, and
    // back from its first row to the entry: the panes stand apart from the
    // entries in the page.
    if (key != 'Tab')
        return;
    var links = pane.qfdLinks.filter(function(link) { return link.tabIndex >= 0; });
    var at = links.indexOf(target);
    var leaving = event.shiftKey ? at == 0 : at == links.length - 1;
    if (!leaving)
        return;
    var opener = pane.qfdOpener;
    if (event.shiftKey)
    {
        if (!opener)
            return;
        event.preventDefault();
        opener.focus();
        return;
    }
    while (pane.qfdParentPane)
    {
        // The last row of a nested pane: on to the row after its opener.
        var parentLinks = pane.qfdParentPane.qfdLinks.filter(function(link) { return link.tabIndex >= 0; });
        var next = parentLinks[parentLinks.indexOf(pane.qfdOpener) + 1];
        if (next)
        {
            event.preventDefault();
            this.closeSubMenusBelow(pane.qfdParentPane);
            next.focus();
            return;
        }
        pane = pane.qfdParentPane;
    }
    var index = this.panes.indexOf(pane);
    for (var i = index + 1; i < this.rootLinks.length; ++i)
    {
        var link = this.rootLinks[i];
        if (link && link.offsetParent !== null)
        {
            event.preventDefault();
            this.closeOwnPanes();
            link.focus();
            return;
        }
    }
    // Past the last entry the focus leaves the menu, which closes it.
};

qfd_menu.prototype.onMenuitemHovered = function(element, wasClick)
{
    this.noteTime();
    var index = this.rootEntries.indexOf(element);
    if (index < 0)
        return;
    if (wasClick && !this.openViaMouseHovering && this.panes[index] && this.panes[index] == this.visiblePane)
    {
        this.closeAllMenus();
        return;
    }
    this.showMenuPaneWithIndex(index);
};

// Closes every menu's panes and opens the one at index. Everything the
// pane's place needs is read before any pane is closed or any style
// written, so that opening a pane makes the browser lay the page out once,
// at its next frame, and not within the event as well.
qfd_menu.prototype.showMenuPaneWithIndex = function(index)
{
    var pane = index >= 0 && index < this.panes.length ? this.panes[index] : null;
    var place = pane ? this.rootPanePlace(pane) : null;
    this.closeAllMenus();
    if (!pane)
        return;
    this.visiblePane = pane;
    this.showPane(pane);
    pane.style.left = place.left + 'px';
    pane.style.top = place.top + 'px';
};

// Where a top-level pane opens: below its entry, moved left when it would
// pass the window's right edge less a margin, but not past the page's left
// edge. The pane's width is its rule's: the rows' width, the padding, and
// the 1-pixel border.
qfd_menu.prototype.rootPanePlace = function(pane)
{
    var entry = pane.qfdParentElement;
    var left = entry.offsetLeft;
    var top = entry.clientHeight;
    if (pane.qfdWidth === undefined)
        pane.qfdWidth = parseFloat(pane.style.width) + 2;
    try
    {
        var box = entry.getBoundingClientRect();
        var margin = 20;
        var excess = box.left + pane.qfdWidth - (window.innerWidth - margin);
        if (excess > 0)
            left -= Math.min(excess, box.left + window.pageXOffset);
    }
    catch (e)
    {
    }
    return {left: left, top: top};
};

// Where a nested pane opens: beside its row; all panes of a menu share one
// positioned parent, so the parent pane's offsets place it.
qfd_menu.prototype.nestedPanePlace = function(nestedPane)
{
    var parentPane = nestedPane.qfdParentPane;
    return {left: parentPane.offsetLeft + parentPane.offsetWidth,
            top: parentPane.offsetTop + nestedPane.qfdRow.offsetTop};
};

// Both offsets are read before either is written, which would make the
// second read lay the page out again.
qfd_menu.prototype.moveBy = function(pane, dx, dy)
{
    var left = pane.offsetLeft;
    var top = pane.offsetTop;
    pane.style.left = (left + dx) + 'px';
    pane.style.top = (top + dy) + 'px';
};

// A pane running past the window's right edge moves left; a nested pane
// first tries the other side of its parent pane, and moves up when it
// runs past the bottom.
qfd_menu.prototype.keepOnScreen = function(pane)
{
    var margin = 20;
    var box = pane.getBoundingClientRect();
    var excess = box.right - (window.innerWidth - margin);
    var dx = 0;
    if (excess > 0)
    {
        dx = -Math.min(excess, box.left);
        if (pane.qfdParentPane)
        {
            var besideLeft = pane.qfdParentPane.getBoundingClientRect().left - box.width;
            if (besideLeft >= 0)
                dx = besideLeft - box.left;
        }
    }
    var dy = 0;
    var below = box.bottom - window.innerHeight;
    if (pane.qfdParentPane && below > 0)
        dy = -Math.min(below, box.top);
    if (dx != 0 || dy != 0)
        this.moveBy(pane, dx, dy);
};

// Closes the nested panes opened from rows of this pane and below it.
qfd_menu.prototype.closeSubMenusBelow = function(pane)
{
    while (this.openSubMenus.length > 0 && this.openSubMenus[this.openSubMenus.length - 1] != pane)
        this.hidePane(this.openSubMenus.pop());
};

qfd_menu.prototype.onSubMenuEntryHovered = function(nestedPane)
{
    this.noteTime();
    if (this.openSubMenus.indexOf(nestedPane) >= 0)
    {
        this.closeSubMenusBelow(nestedPane);
        return;
    }
    // Read before any pane closes or opens: the browser then lays the page
    // out once within the event, for the size keepOnScreen needs.
    var place = this.nestedPanePlace(nestedPane);
    this.closeSubMenusBelow(nestedPane.qfdParentPane);
    this.showPane(nestedPane);
    nestedPane.style.left = place.left + 'px';
    nestedPane.style.top = place.top + 'px';
    this.keepOnScreen(nestedPane);
    this.openSubMenus.push(nestedPane);
};

qfd_menu.prototype.closeOwnPanes = function()
{
    this.closeSubMenusBelow(null);
    if (this.visiblePane)
        this.hidePane(this.visiblePane);
    this.visiblePane = null;
};

qfd_menu.prototype.closeAllMenus = function()
{
    for (var i = 0; i < qfd_allmenus.length; ++i)
        qfd_allmenus[i].closeOwnPanes();
};

// A click a menu opened a pane with reaches the document too: marked, it
// closes nothing there however long the page's own handlers took in
// between (on a busy machine, more than the 250 ms that keep a click just
// after a hover from closing the pane the hover opened).
qfd_menu.prototype.markOwnClick = function(event)
{
    event.qfdMenuClick = true;
};

qfd_menu.prototype.clickedOutside = function(event)
{
    if (event && event.qfdMenuClick)
        return;
    if (new Date().getTime() - QfdMenusLastTimeClicked < 250)
        return;
    qfd_menu.prototype.closeAllMenus();
};

qfd_menu.prototype.showPane = function(pane)
{
    if (pane.qfdOpener)
        pane.qfdOpener.setAttribute('aria-expanded', 'true');
    if (!this.useAnimations)
        pane.style.display = 'block';
    pane.style.visibility = 'visible';
    if (this.fadeAnimation)
        pane.style.opacity = 1;
    if (this.moveHeightAnimation)
        for (var i = 0; i < pane.qfdEntries.length; ++i)
        {
            pane.qfdEntries[i].style.transition = 'margin 0.5s ease';
            pane.qfdEntries[i].style.marginTop = '0px';
        }
};

qfd_menu.prototype.hidePane = function(pane)
{
    if (pane.qfdOpener)
        pane.qfdOpener.setAttribute('aria-expanded', 'false');
    if (!this.useAnimations)
        pane.style.display = 'none';
    pane.style.visibility = 'hidden';
    if (this.fadeAnimation)
        pane.style.opacity = 0;
    if (this.moveHeightAnimation)
        for (var i = 0; i < pane.qfdEntries.length; ++i)
            pane.qfdEntries[i].style.marginTop = (10 - 10 * i) + 'px';
};
