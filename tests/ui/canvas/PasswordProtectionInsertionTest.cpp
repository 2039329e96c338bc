// The password protection placed with its tool: its page becomes PHP, the
// project gets its login page once, the user is told what changed (and only
// when something did), and the whole insertion is one undo step.

#include "ui/PageEditorTestSupport.h"

#include "core/text/kemUtf.h"
#include "support/Utf8Text.h"

#include <string>
#include <vector>

namespace passwordprotectioninsertiontest
{
using editortest::EditorFixture;
using editortest::MessageRecorder;

namespace
{
class PasswordProtectionInsertion : public EditorFixture
{
protected:
    size_t pages() const
    {
        WebElementList found;
        site.site->collectAllOfType(ElementType::Page, found, false);
        return found.size();
    }
};
} // namespace

TEST_F(PasswordProtectionInsertion, MakesThePagePhpAndTheLoginPageOnceAndUndoesAsOneStep)
{
    open();
    MessageRecorder recorder;
    const size_t before = pages();
    canvas()->insertElementAt(ElementType::PasswordProtection, 40, 30, true);
    ASSERT_NE(site.page->findChildOfType(ElementType::PasswordProtection), nullptr);
    EXPECT_EQ(utf8(site.page->getName()), "index.php");
    EXPECT_EQ(pages(), before + 1);
    const kem::s32 login = site.site->getPasswordProtectionData().pageId;
    ASSERT_NE(site.site->findById(login, true), nullptr);
    EXPECT_EQ(utf8(site.site->findById(login, true)->getName()), "login.php");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_NE(recorder.messages[0].find("changed to .PHP"), std::string::npos) << recorder.messages[0];
    EXPECT_NE(recorder.messages[0].find("A new web page has been added"), std::string::npos) << recorder.messages[0];

    // A second protection on the same page changes nothing more: no note.
    canvas()->insertElementAt(ElementType::PasswordProtection, 40, 80, true);
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(pages(), before + 1);

    // Undoing the second and then the first insertion takes the page's new
    // name and the login page with it.
    UndoManager::get(true)->undo();
    UndoManager::get(true)->undo();
    EXPECT_EQ(site.page->findChildOfType(ElementType::PasswordProtection), nullptr);
    EXPECT_EQ(utf8(site.page->getName()), "index.html");
    EXPECT_EQ(pages(), before);
}

} // namespace passwordprotectioninsertiontest
