#pragma once

// Registers the page-element classes of this layer with the element factory,
// each for every code of its kind. The application calls it at start-up
// after registerModelElementTypes, as do the tests that build these classes
// from a code or a project file. Idempotent; leaves every other code's
// constructor as it was.
void registerPageElementTypes();
