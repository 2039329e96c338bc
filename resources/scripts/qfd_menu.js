// Drop-down panes of the navigation menus Quillfold publishes. The page
// builds one qfd_menu per menu bar and hands it each top-level entry's rows
// as a flat array of (text as HTML, link or nested row array, target).
// Loading this file twice (two menus) keeps the menus already made.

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
    this.rootEntries = [];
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
        window.qfd_menuClickListener = function() { qfd_menu.prototype.clickedOutside(); };
        document.addEventListener('click', window.qfd_menuClickListener, false);
    }

    if (this.subMenuParent)
        this.subMenuParent.style.overflow = 'visible';
    if (this.entryHolder)
        this.entryHolder.style.overflow = 'hidden';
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
    var pane = null;
    if (elementData && elementData.length > 0)
        pane = this.createMenuElements(element, elementData);
    this.panes[index] = pane;
    var menu = this;
    element.addEventListener('click', function() { menu.onMenuitemHovered(element, true); }, false);
    if (this.openViaMouseHovering)
        element.addEventListener('mouseover', function() { menu.onMenuitemHovered(element, false); }, false);
};

// The width of a row's text as the pane will show it: a nested row is
// measured without its arrow.
qfd_menu.prototype.measureRow = function(text, nested)
{
    var span = document.createElement('span');
    span.innerHTML = text;
    if (nested)
    {
        var parts = span.getElementsByTagName('span');
        if (parts.length > 0)
            span.innerHTML = parts[0].innerHTML;
    }
    span.style.whiteSpace = 'nowrap';
    this.entryHolder.appendChild(span);
    var size = {width: span.offsetWidth, height: span.offsetHeight};
    this.entryHolder.removeChild(span);
    return size;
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

    var width = 0;
    var anyNested = false;
    var menu = this;
    for (var i = 0; i + 2 < items.length; i += 3)
    {
        var text = items[i];
        var content = items[i + 1];
        var target = items[i + 2];
        var nested = content instanceof Array;
        if (text != '-')
            width = Math.max(width, this.measureRow(text, nested).width);
        var link = document.createElement('a');
        var entry = document.createElement('div');
        link.appendChild(entry);
        if (text == '-')
        {
            var line = document.createElement('hr');
            line.id = this.menuidsuffix + '_hr';
            entry.appendChild(line);
        }
        else
            entry.innerHTML = text;
        entry.id = this.menuidsuffix + '_entry';
        if (nested)
        {
            anyNested = true;
            var nestedPane = this.createMenuElements(parentElement, content, pane);
            nestedPane.qfdRow = entry;
            (function(child)
            {
                var open = function(event)
                {
                    menu.onSubMenuEntryHovered(child);
                    if (event && event.type == 'click')
                        event.preventDefault();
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
    this.closeAllMenus();
    this.showMenuPaneWithIndex(index);
};

qfd_menu.prototype.showMenuPaneWithIndex = function(index)
{
    if (this.visiblePane)
        this.hidePane(this.visiblePane);
    this.visiblePane = null;
    if (index < 0 || index >= this.panes.length || !this.panes[index])
        return;
    var pane = this.panes[index];
    this.visiblePane = pane;
    this.showPane(pane);
    pane.style.left = pane.qfdParentElement.offsetLeft + 'px';
    pane.style.top = pane.qfdParentElement.clientHeight + 'px';
    this.keepOnScreen(pane);
};

// A nested pane opens beside its row; all panes of a menu share one
// positioned parent, so the parent pane's offsets place it.
qfd_menu.prototype.placeNestedPane = function(nestedPane)
{
    var parentPane = nestedPane.qfdParentPane;
    nestedPane.style.left = (parentPane.offsetLeft + parentPane.offsetWidth) + 'px';
    nestedPane.style.top = (parentPane.offsetTop + nestedPane.qfdRow.offsetTop) + 'px';
};

qfd_menu.prototype.moveBy = function(pane, dx, dy)
{
    pane.style.left = (pane.offsetLeft + dx) + 'px';
    pane.style.top = (pane.offsetTop + dy) + 'px';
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
    this.closeSubMenusBelow(nestedPane.qfdParentPane);
    this.showPane(nestedPane);
    this.placeNestedPane(nestedPane);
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

qfd_menu.prototype.clickedOutside = function()
{
    if (new Date().getTime() - QfdMenusLastTimeClicked < 250)
        return;
    qfd_menu.prototype.closeAllMenus();
};

qfd_menu.prototype.showPane = function(pane)
{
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
    if (!this.useAnimations)
        pane.style.display = 'none';
    pane.style.visibility = 'hidden';
    if (this.fadeAnimation)
        pane.style.opacity = 0;
    if (this.moveHeightAnimation)
        for (var i = 0; i < pane.qfdEntries.length; ++i)
            pane.qfdEntries[i].style.marginTop = (10 - 10 * i) + 'px';
};
