// MainFrame: the open project, loaded from a file and put away.
#include "app/MainFrame.h"

#include "core/UiTexts.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "render/WebRenderer.h"
#include "ui/MainView.h"

namespace
{
const char16_t* loadFailureReason(ProjectFile::ELoadResult result)
{
    switch (result)
    {
    case ProjectFile::ELR_NEWER_VERSION:
        return kem::texts::sSceneFileLoadFailedPart2Reason2;
    case ProjectFile::ELR_NOT_A_PROJECT:
        return kem::texts::sSceneFileLoadFailedPart2Reason3;
    default:
        return kem::texts::sSceneFileLoadFailedPart2Reason4;
    }
}

// The page the project was saved with in front, else its first page.
Diagram* firstPageToShow(WebDocument& project)
{
    WebHierarchicalElement* page = nullptr;
    if (project.getActivePageId() != -1)
        page = project.findById(project.getActivePageId(), true);
    if (!page || !page->isOfType(ElementType::Page))
        page = project.findFirstOfType(ElementType::Page, false);
    return static_cast<Diagram*>(page);
}
} // namespace

bool MainFrame::openDocument(const kem::core::stringw& path)
{
    if (renderer)
        renderer->releaseAllImages();
    auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    const ProjectFile::ELoadResult result = loaded->loadFromFile(path);
    if (result != ProjectFile::ELR_LOADED)
    {
        kem::core::stringw message(kem::texts::sSceneFileLoadFailedPart1);
        message.append(path);
        message.append(loadFailureReason(result));
        showMessage(message, kem::texts::sMeshFileLoadFailedCaption);
        return false;
    }

    closeDocument();
    document = std::move(loaded);
    if (Diagram* page = firstPageToShow(*document))
        showPage(page, true);
    updateViews(true, true, true, false);
    return true;
}

void MainFrame::closeDocument()
{
    // A tool armed for the old project's pages is no tool for the next one.
    setCurrentToolType(ElementType::Unknown);
    // The undo steps hold the project's elements: they go before it.
    UndoManager::get(true)->clear();
    if (mainView)
        mainView->closeAllPages();
    // After the tabs: closing one makes the next current, which selects its
    // page.
    setSelectedElement(nullptr, true, true);
    document.reset();
}
