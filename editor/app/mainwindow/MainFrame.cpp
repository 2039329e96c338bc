#include "app/mainwindow/MainFrame.h"

#include "app/documents/DocumentFileChooser.h"
#include "app/documents/InputDialogImageReduceQuestion.h"
#include "app/mainwindow/KemEditApp.h"
#include "app/settings/MainWindowSize.h"
#include "app/settings/SettingsStore.h"
#include "app/platform/FileAssociation.h"
#include "app/platform/FrameOnScreen.h"
#include "app/platform/ProgramFolders.h"
#include "app/platform/SettingsFile.h"
#include "app/platform/ShowWithoutFrameWait.h"
#include "core/text/UiTexts.h"
#include "core/platform/kemThreadStart.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/PropertyDialogs.h"
#include "dialogs/UploadDialogsUi.h"
#include "dialogs/ViewDialogs.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "publish/IUploadUi.h"
#include "render/IImageReduceQuestion.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "render/wx/WxText.h"
#include "render/wx/platform/WebPImageHandler.h"
#include "ui/shell/NamedBitmapProvider.h"
#include "ui/shell/NamedBitmaps.h"
#include "ui/view/MainView.h"
#include "ui/view/WebDocumentView.h"

#include <wx/display.h>
#include <wx/log.h>
#include <wx/settings.h>

namespace
{
MainFrame* theMainFrame = nullptr;
} // namespace

MainFrame* getMainFrame()
{
    return theMainFrame;
}

MainFrame::MainFrame(wxWindow* parent, wxSize size)
    : wxFrame(parent, wxID_ANY, kem::render::toWx(kem::texts::sAppTitle), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, "frame"),
      auiManager(nullptr, wxAUI_MGR_DEFAULT)
{
    const int screenWidth = wxSystemSettings::GetMetric(wxSYS_SCREEN_X, this);
    const int screenHeight = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y, this);
    const kem::app::SWindowSize onScreen = kem::app::mainWindowSizeOnScreen(
        {size.x, size.y}, static_cast<double>(FromDIP(960)) / 960, screenWidth, screenHeight);
    SetSize(wxSize(onScreen.width, onScreen.height));
    // The large sizes, which only task switchers show, wait for the window's
    // first picture (addLargeProgramIcons): they are nine tenths of the
    // icon's pixels, drawn and handed to the server.
    SetIcons(getProgramIcons(programIconFrameSizes));

    // Panes made below may already ask for the main window.
    theMainFrame = this;

    // Toolkit messages would reach the user as message boxes they cannot act
    // on; failures the user must know of come as the program's own messages.
    wxLog::EnableLogging(false);

    wxInitAllImageHandlers();
    kem::render::registerWebPImageHandler();

    renderer = std::make_unique<kem::render::WebRendererWxWidgetsGraphicsContext>();
    auiManager.SetManagedWindow(this);
    filterUnchangedClientSizes();
    kem::core::array<kem::core::stringw> loaded;
    kem::app::loadRecentFiles(loaded);
    recentFiles.assign(std::move(loaded));
    fileChooser = std::make_unique<DocumentFileChooser>();
    templatesFolder = kem::app::templatesFolder();
    // A settings file that could not be read was set aside: the user hears
    // of it once, over this window.
    kem::app::setSettingsMessageHandler(
        [this](const kem::core::stringw& message)
        {
            // Shown once the window is up and the splash gone: a question
            // during construction would sit under the splash.
            CallAfter([this, message] { showMessage(message, kem::texts::sAppTitleShort); });
        });
    SetMinSize(FromDIP(wxSize(400, 300)));

    createToolBarsAndPanes();
    createMenuBar();
    fitMainToolBarPane();

    UndoManager::get(true);
    registerUpwardInterfaces();
    newDocument();

    setupDockArt();
    restoreWindowLayout();
    updateTitle(false);
    Centre(wxBOTH);
}

void MainFrame::showAtStartUp()
{
    kem::app::prepareToShowWithoutFrameWait(*this);
    Show();
    updateViews(false, false, true, false);
    // The docking toolbars ask their tools' state only in an update "from
    // idle", which in turn leaves out the menus.
    UpdateWindowUI(wxUPDATE_UI_RECURSE | wxUPDATE_UI_FROMIDLE);
    DoMenuUpdates();
}

void MainFrame::addLargeProgramIcons()
{
    wxIconBundle icons = GetIcons();
    const wxIconBundle large = getProgramIcons(programIconLargeSizes);
    for (size_t i = 0; i < large.GetIconCount(); ++i)
        icons.AddIcon(large.GetIconByIndex(i));
    SetIcons(icons);
}

void MainFrame::writeFileAssociationInBackground()
{
    // Not waited for: after a first write the desktop's databases are
    // rebuilt, which takes update-mime-database hundreds of milliseconds. It
    // touches only files of its own.
    if (!fileAssociationWriter.joinable())
        fileAssociationWriter = kem::platform::startThread<std::jthread>([] { kem::app::writeFileAssociation(); });
}

void MainFrame::centreOnScreen()
{
    const int display = wxDisplay::GetFromWindow(this);
    kem::app::centreFrameOn(*this,
                            wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea());
}

MainFrame::~MainFrame()
{
    if (recentFiles.changed())
        kem::app::saveRecentFiles(recentFiles.entries());
    // The pages' tabs go while the project, the renderer and the undo
    // manager they use still exist; the notebook's page changes meanwhile
    // must not select anything.
    MainView* notebook = mainView;
    mainView = nullptr;
    selection.clearList();
    selection.select(nullptr);
    notebook->closeAllPages();
    RemoveEventHandler(clientSizeFilter.get());
    auiManager.UnInit();

    if (UndoManager* undo = UndoManager::get(false))
        undo->clear();
    document.reset();
    renderer->releaseAllImages();
    unregisterUpwardInterfaces();
    kem::app::setSettingsMessageHandler({});
    UndoManager::destroyInstance();
    renderer.reset();
    theMainFrame = nullptr;
}

void MainFrame::registerUpwardInterfaces()
{
    kem::render::globalRendererSlot.set(renderer.get());
    mainFrameHooksSlot.set(this);
    editorHostSlot.set(this);
    uploadUi = std::make_unique<UploadDialogsUi>(this);
    kem::publish::uploadUiSlot.set(uploadUi.get());
    imageReduceQuestion = std::make_unique<InputDialogImageReduceQuestion>(this);
    kem::render::imageReduceQuestionSlot.set(imageReduceQuestion.get());
    registerNamedBitmapPlaceholders();
    propertyDialogs = std::make_unique<PropertyDialogs>();
    propertyDialogsSlot.set(propertyDialogs.get());
    viewDialogs = std::make_unique<ViewDialogs>();
    viewDialogsSlot.set(viewDialogs.get());
}

void MainFrame::unregisterUpwardInterfaces()
{
    propertyDialogsSlot.set(nullptr);
    viewDialogsSlot.set(nullptr);
    unregisterNamedBitmapPlaceholders();
    kem::render::imageReduceQuestionSlot.set(nullptr);
    kem::publish::uploadUiSlot.set(nullptr);
    editorHostSlot.set(nullptr);
    mainFrameHooksSlot.set(nullptr);
    kem::render::globalRendererSlot.set(nullptr);
}

WebDocumentView* MainFrame::getCurrentView() const
{
    return mainView ? mainView->getCurrentView() : nullptr;
}

WebHierarchicalElement* MainFrame::getCurrentPage()
{
    const WebDocumentView* view = getCurrentView();
    return view ? view->getPage() : nullptr;
}

WebHierarchicalElement* MainFrame::getSelectedElement()
{
    return selection.getSelected();
}

void MainFrame::updateTitleOnly()
{
    updateTitle(true);
}

void MainFrame::showMessage(const kem::core::stringw& message, const char16_t* caption)
{
    CustomButtonMsgBoxDialog box(this, message.c_str(), caption, CustomButtonMsgBoxDialog::ButtonOk, nullptr, nullptr);
    box.ShowModal();
}

OverwriteQuestion::EAnswer MainFrame::askUser(const kem::core::stringw& fullPath)
{
    kem::core::stringw message(kem::texts::sPublishMayOverWriteAskTextPart1);
    message.append(u"\n");
    message.append(fullPath);
    message.append(u"\n");
    message.append(kem::texts::sPublishMayOverWriteAskTextPart2);
    CustomButtonMsgBoxDialog question(this, message.c_str(), kem::texts::sPublishMayOverWriteAskCaption,
                                      CustomButtonMsgBoxDialog::ButtonCancel | CustomButtonMsgBoxDialog::ButtonYes |
                                          CustomButtonMsgBoxDialog::ButtonNo | CustomButtonMsgBoxDialog::ButtonYesToAll,
                                      nullptr, nullptr);
    switch (question.ShowModal())
    {
    case wxID_YES:
        return EAnswer::Yes;
    case wxID_NO:
        return EAnswer::No;
    case 3002:
        return EAnswer::YesToAll;
    default:
        return EAnswer::Cancel;
    }
}
