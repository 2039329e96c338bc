#pragma once

// The font size of the list each child of a text stands in on the published
// page. The page writes a list with the font size of the child it opens
// with (a run's own size, 10 points for an anchored element) and its items
// take that size with line-height normal: every line of an item holds room
// for a letter of it in the page's family (its strut), however low a line
// height the runs on the line have. Lists open and close as the page
// writer opens and closes them: all close at a paragraph of another
// alignment and at a child outside lists; the deeper levels close at an
// item of a lower level, a level's list at an item of the other kind; the
// levels an item needs open with it.

#include "core/kemTypes.h"

#include <vector>

class WebHierarchicalElement;

class PublishedListFont
{
public:
    // Takes the text's children in order: the size in points of the
    // innermost list child stands in; 0 outside lists, and for a child the
    // page writes nothing of (breakpoint data, a link, list data), which
    // changes nothing.
    kem::s32 sizeAt(WebHierarchicalElement* child);

private:
    struct SOpenList
    {
        bool unordered = true;
        kem::s32 points = 0;
    };
    std::vector<SOpenList> Lists;
    kem::s32 CurrentItem = -1;
    kem::s32 ParagraphAlignment = 0;
};
