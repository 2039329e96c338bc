#pragma once

class Diagram;
class UndoManager;
class WebDocument;

// The login page of a project's password-protected pages: the page the
// protection data names, or else a new one ("login.php", or the first free
// login<n>.php) holding a form that posts the text inputs "name" and
// "password" to the page itself with an OK button, and a script that shows
// "Wrong password!" after a failed login. A new page is recorded as the
// login page; its making belongs to the caller's undo step (undo may be
// null). added tells whether a page was made. Null when no page can be had.
Diagram* ensureLoginPage(WebDocument& project, bool responsive, bool& added, UndoManager* undo);
