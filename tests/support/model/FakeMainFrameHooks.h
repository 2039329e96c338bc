#pragma once

#include "model/tree/IMainFrameHooks.h"

#include <vector>

// Stands in for the main window in model tests: answers the page and the
// selection the test sets, and counts and records what the model asks of it.
class FakeMainFrameHooks : public IMainFrameHooks
{
public:
    WebHierarchicalElement* getCurrentPage() override;
    WebHierarchicalElement* getSelectedElement() override;
    void updateTitleOnly() override;
    void showPageIfInDocument(kem::s32 pageId) override;
    void restoreSelection(kem::s32 elementId) override;

    // Not counted; the test keeps them alive while they are set.
    WebHierarchicalElement* CurrentPage = nullptr;
    WebHierarchicalElement* SelectedElement = nullptr;

    int TitleUpdates = 0;
    std::vector<kem::s32> ShownPageIds;
    std::vector<kem::s32> RestoredSelectionIds;
};
