/*
 * Answers editing calls without touching any text: the mouse-selection flag is the only member
 * state changed here.
 */
#include "model/WebDocumentTextNode.h"

using kem::s32;

bool WebDocumentTextNode::typeCharacter(char16_t, bool)
{
    return false;
}
// Returns true for every key, unlike typeCharacter, which returns false for every character.
bool WebDocumentTextNode::handleEditKey(s32, bool, bool)
{
    return true;
}
void WebDocumentTextNode::endMouseSelection()
{
    MouseSelecting = false;
}
bool WebDocumentTextNode::selectWordAt(s32, s32)
{
    return false;
}
bool WebDocumentTextNode::extendSelectionTo(s32, s32, bool)
{
    return false;
}
bool WebDocumentTextNode::beginTextEditingAt(s32, s32)
{
    return false;
}
bool WebDocumentTextNode::endTextEditing()
{
    // Clears the flag here too, so a drag cannot outlive the editing session.
    MouseSelecting = false;
    return false;
}
bool WebDocumentTextNode::hitTestText(s32, s32)
{
    return false;
}
void WebDocumentTextNode::getTextAttributes(kem::render::TextStyle& out)
{
    // Overwrites the caller's whole style, whatever it held before.
    out = DefaultTextStyle;
}
void WebDocumentTextNode::changeTextAttributes(UndoManager*, bool, const STextAttributeChange&) {}
