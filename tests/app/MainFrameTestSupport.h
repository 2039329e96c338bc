#pragma once

// The main window as the program makes it, in a private XDG home, with every
// element class known; projects saved by the model in the test's folder for
// it to open; its commands sent as the menus send them.

#include "SettingsTestSupport.h"
#include "app/mainwindow/MainFrame.h"
#include "core/text/kemUtf.h"
#include "dialogs/UserSelectPageDialog.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "support/wx/WxTestGui.h"
#include "ui/view/MainView.h"

#include <gtest/gtest.h>

#include <wx/modalhook.h>

#include <functional>
#include <string>
#include <vector>

namespace mainframetest
{
using kem::core::stringw;

inline stringw wide(const std::string& text)
{
    return kem::core::utf8ToWide(text.c_str());
}

// The main window as the program makes it, with every element class known,
// and projects saved in the test's folder for it to open.
class MainFrameWithProject : public SettingsTest
{
protected:
    MainFrameWithProject()
    {
        registerModelElementTypes();
        registerPageElementTypes();
    }
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        Frame = new MainFrame(nullptr, wxSize(800, 600));
    }
    void TearDown() override
    {
        if (Frame)
            Frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // A project of the pages build adds, saved as name in the test's folder.
    std::string saveProject(const std::string& name, const std::function<void(WebDocument&)>& build)
    {
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        build(*project);
        const std::string path = Folder.path(name);
        EXPECT_TRUE(project->saveAs(wide(path), 0));
        return path;
    }
    void openFromCommandLine(const std::string& path)
    {
        kem::core::array<stringw> arguments;
        arguments.push_back(u"quillfold");
        arguments.push_back(wide(path));
        Frame->handleCommandLine(arguments);
    }
    // Page named name of the open project.
    Diagram* page(const char16_t* name)
    {
        return static_cast<Diagram*>(Frame->getDocument()->findByTypeAndName(ElementType::Page, name, false));
    }
    std::vector<std::string> tabTitles()
    {
        std::vector<std::string> titles;
        for (size_t i = 0; i < Frame->getMainView()->GetPageCount(); ++i)
            titles.push_back(Frame->getMainView()->GetPageText(i).utf8_string());
        return titles;
    }
    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(Frame);
        Frame->ProcessWindowEvent(event);
    }

    MainFrame* Frame = nullptr;
};

// Answers the question "Add Page" asks, while it lives: choose sets the
// dialog's controls as the user would (nothing: a new empty page), then OK.
// Any other dialog is cancelled.
class AddPageAnswer : public wxModalDialogHook
{
public:
    explicit AddPageAnswer(std::function<void(UserSelectPageDialog&)> choose = {}) : Choose(std::move(choose))
    {
        Register();
    }
    ~AddPageAnswer() override { Unregister(); }
    int asked = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* question = dynamic_cast<UserSelectPageDialog*>(dialog);
        if (!question)
            return wxID_CANCEL;
        ++asked;
        if (Choose)
            Choose(*question);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(UserSelectPageDialog&)> Choose;
};

} // namespace mainframetest
