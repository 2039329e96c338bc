#pragma once

#include "core/text/kemString.h"

class Diagram;
class UndoManager;
class WebDocument;
class WebHierarchicalElement;

// The login page of a project's password-protected pages: the page the
// protection data names, or else a new one ("login.php", or the first free
// login<n>.php) holding a form that posts the text inputs "name" and
// "password" to the page itself with an OK button, and a script that shows
// "Wrong password!" after a failed login. A new page is as responsive as the
// protected page, has its title ("Login" when it has none) and its language
// (else the first one a page of the project has), as a published page
// needs both. A new page is recorded as the login page; its making belongs
// to the caller's undo step (undo may be null). added tells whether a page
// was made. Null when no page can be had.
Diagram* ensureLoginPage(WebDocument& project, const Diagram& protectedPage, bool& added, UndoManager* undo);

// What making pages protected changed, for the note the user is shown.
struct SPageProtection
{
    bool extensionChanged = false;
    bool loginPageAdded = false;

    SPageProtection& operator|=(const SPageProtection& other);
    // "Please note:" and a line for each change; empty when nothing changed.
    kem::core::stringw note() const;
};

// What placing the element on a page does, whether it was inserted with a
// tool or pasted: for every password protection that is element or lies
// below it, on a page of a project, that page is published as ".php" and
// the project gets its login page (once). Recorded in undo's open step.
SPageProtection protectPagesOf(WebHierarchicalElement& element, UndoManager* undo);
