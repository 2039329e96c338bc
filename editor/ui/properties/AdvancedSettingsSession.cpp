/*
 * Takes a full snapshot of each selected element before the dialog runs and compares it with a
 * second one afterwards, handing the undo manager a before and after pair where they differ. Call
 * commit once, as the first snapshots are not renewed.
 */
#include "ui/properties/AdvancedSettingsSession.h"

#include "core/attributes/IAttributes.h"
#include "model/tree/UndoManager.h"
#include "model/tree/WebHierarchicalElement.h"
#include "ui/properties/PropertyEdit.h"

using kem::io::IAttributes;

AdvancedSettingsSession::AdvancedSettingsSession(WebHierarchicalElement* target,
                                                 const kem::core::array<WebHierarchicalElement*>* others)
{
    add(target);
    if (others)
        for (kem::u32 i = 0; i < others->size(); ++i)
            add((*others)[i]);
}

// Defined here, where IAttributes is a complete type.
AdvancedSettingsSession::~AdvancedSettingsSession() = default;

void AdvancedSettingsSession::add(WebHierarchicalElement* element)
{
    if (!element)
        return;
    // A repeated element would otherwise be recorded twice in the same step.
    for (const SEntry& entry : entries)
        if (entry.element.get() == element)
            return;
    entries.push_back({kem::RefPtr<WebHierarchicalElement>::share(element), takeFullState(*element)});
}

bool AdvancedSettingsSession::commit()
{
    UndoManager* undo = UndoManager::get(true);
    // While an undo or redo is being applied, nothing may be recorded.
    if (undo->isApplyingUndoRedo())
        return false;
    UndoManager::ScopedUndoStep step(undo);
    bool recorded = false;
    for (const SEntry& entry : entries)
    {
        kem::RefPtr<IAttributes> after = takeFullState(*entry.element);
        if (sameAttributes(*entry.before, *after))
            continue;
        undo->addAttributeChange(UndoManager::EUK_ATTRIBUTES, entry.element.get(), entry.before.get(), after.get());
        recorded = true;
    }
    return recorded;
}
