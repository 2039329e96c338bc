// The login page the editor makes for password protection.

#include "elements/forms/LoginPageBuilder.h"
#include "elements/ElementTestSupport.h"
#include "core/text/kemUtf.h"
#include "elements/forms/WebDocumentNodeButton.h"
#include "elements/forms/WebDocumentNodeForm.h"
#include "elements/forms/WebDocumentNodeTextEdit.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace loginpagebuildertest
{
// Calls ensureLoginPage twice on one site: the first call has to create the page and store its id,
// the second to return that same page.
TEST(LoginPage, IsMadeOnceWithAFormPostingNameAndPasswordToItself)
{
    elementtest::SitePage site;
    bool added = false;
    Diagram* login = ensureLoginPage(*site.site, *site.page, added, nullptr);
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(added);
    EXPECT_EQ(utf8(login->getName()), "login.php");
    // The stored id, not the name, ties the page to the site's password protection.
    EXPECT_EQ(site.site->getPasswordProtectionData().pageId, login->getId());

    auto* form = static_cast<WebDocumentNodeForm*>(login->findChildOfType(ElementType::Form));
    ASSERT_NE(form, nullptr);
    // In HTML a form without an action address submits to the page it is on, here login.php
    // itself.
    EXPECT_TRUE(form->getAction().empty());
    EXPECT_EQ(utf8(form->getMethod()), "POST");
    WebElementList edits;
    form->collectChildrenOfType(ElementType::TextEdit, edits);
    // Has to hold before the list is dereferenced twice below. The order counts too: the name
    // field comes first, the password second.
    ASSERT_EQ(edits.size(), 2u);
    auto* name = static_cast<WebDocumentNodeTextEdit*>(*edits.begin());
    auto* password = static_cast<WebDocumentNodeTextEdit*>(*(++edits.begin()));
    EXPECT_EQ(utf8(name->getName()), "name");
    EXPECT_FALSE(name->isPasswordField());
    EXPECT_EQ(utf8(password->getName()), "password");
    EXPECT_TRUE(password->isPasswordField());
    EXPECT_TRUE(password->isInTextFlow());
    auto* button = static_cast<WebDocumentNodeButton*>(form->findChildOfType(ElementType::Button));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(utf8(button->getLabel()), "OK");
    EXPECT_EQ(utf8(button->getButtonType()), "submit");

    // A second protected page finds the same login page.
    EXPECT_EQ(ensureLoginPage(*site.site, *site.page, added, nullptr), login);
    // The flag is still true from the first call, so this shows that the function also writes it
    // when nothing is added.
    EXPECT_FALSE(added);
}

TEST(LoginPage, ADeletedLoginPageIsMadeAgainUnderAFreeName)
{
    elementtest::SitePage site;
    // Takes the default name with an ordinary page. That page must not be mistaken for the login
    // page, and the new one has to move on to login2.php.
    site.page->setName(u"login.php");
    bool added = false;
    Diagram* first = ensureLoginPage(*site.site, *site.page, added, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(utf8(first->getName()), "login2.php");
    // From here on the stored page id belongs to a page that is no longer in the site, and the
    // first pointer must not be used again.
    site.site->removeChild(first, nullptr);
    Diagram* second = ensureLoginPage(*site.site, *site.page, added, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(added);
    // The stored id has to follow the replacement, or later calls would go on looking for the
    // removed page.
    EXPECT_EQ(site.site->getPasswordProtectionData().pageId, second->getId());
}

} // namespace loginpagebuildertest
