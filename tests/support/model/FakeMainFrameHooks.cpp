/*
 * Requests from the model leave CurrentPage and SelectedElement as they were; they only add to the
 * records.
 */
#include "support/model/FakeMainFrameHooks.h"

WebHierarchicalElement* FakeMainFrameHooks::getCurrentPage()
{
    return CurrentPage;
}

WebHierarchicalElement* FakeMainFrameHooks::getSelectedElement()
{
    return SelectedElement;
}

void FakeMainFrameHooks::updateTitleOnly()
{
    ++TitleUpdates;
}

void FakeMainFrameHooks::showPageIfInDocument(kem::s32 pageId)
{
    // Any id is appended unchecked, repeats included, in call order.
    ShownPageIds.push_back(pageId);
}

void FakeMainFrameHooks::restoreSelection(kem::s32 elementId)
{
    RestoredSelectionIds.push_back(elementId);
}
