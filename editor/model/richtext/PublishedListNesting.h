#pragma once

// The paragraphs and lists the published page puts a text's children in,
// followed child by child. A paragraph holds children of one alignment in a
// row; lists live inside it and close, items first, before it does. A
// deeper list stands in the item open at the level above, so the markup
// nests validly: the deeper levels close at an item of a lower level, a
// level's list at an item of the other kind, and the levels an item needs
// open with it, a level skipped over holding an invisible item to put the
// next list in. All lists close at a child outside lists.
//
// The page writer writes its markup at each step; the layout only follows
// the steps, to know the font of the list each child stands in.

#include "core/kemTypes.h"

#include <vector>

class WebBulletListData;
class WebHierarchicalElement;

class PublishedListNesting
{
public:
    // The steps, in the order the page holds their markup.
    class IMarkup
    {
    public:
        virtual ~IMarkup() = default;
        // Closes the paragraph open, if any, and opens one of this alignment.
        virtual void changeParagraph(kem::s32 alignment) = 0;
        // Opens a list at `level` for the child's item: the one the item
        // stands in when innermost, else one a level it skips over needs.
        virtual void openList(WebHierarchicalElement* child, const WebBulletListData& data, kem::s32 level,
                              bool innermost) = 0;
        // An invisible item only holds the next level's list.
        virtual void openItem(bool visible) = 0;
        virtual void closeItem() = 0;
        // Closes the innermost list; its item closed just before.
        virtual void closeList(bool unordered) = 0;
    };

    // Takes the text's next child; a child the page writes nothing of
    // (breakpoint data, a link, list data) changes nothing.
    void follow(WebHierarchicalElement* child, IMarkup& markup);
    void follow(WebHierarchicalElement* child);
    // After the last child.
    void closeLists(IMarkup& markup) { closeListsDownTo(0, markup); }

    // The font size in points of the innermost list open, which the page
    // writes it with: that of the child it opened with (a run's own size,
    // 10 points for an anchored element). 0 outside lists.
    kem::s32 listPoints() const { return Lists.empty() ? 0 : Lists.back().points; }

private:
    struct SOpenList
    {
        bool unordered = true;
        kem::s32 points = 0;
    };

    kem::s32 depth() const { return static_cast<kem::s32>(Lists.size()); }
    bool innermostUnordered() const { return Lists.empty() || Lists.back().unordered; }
    void closeListsDownTo(kem::s32 level, IMarkup& markup);

    std::vector<SOpenList> Lists;
    kem::s32 CurrentItem = -1;
    kem::s32 ParagraphAlignment = 0;
};
