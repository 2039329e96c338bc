/*
 * Carries an edited attribute set from the property window into the elements and records it for
 * undo. The edited element takes the whole set; each other selected element takes only the edited
 * attribute, laid over a fresh snapshot of its own. Every write goes through writeInto, which
 * compares the element's full state before and after, so what is recorded is what the element made
 * of the set and not what was typed.
 */
#include "ui/properties/PropertyEdit.h"

#include "core/attributes/IAttributes.h"
#include "model/element/WebDocumentNode.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "model/tree/WebHierarchicalElement.h"

using kem::s32;
using kem::u32;
using kem::io::IAttributes;

namespace
{
s32 gridOptions(bool advanced)
{
    return SAttributeOptions::EAOF_PROPERTY_WINDOW | (advanced ? SAttributeOptions::EAOF_ADVANCED_SETTINGS : 0);
}

// Writes `attributes` into the element; with an undo manager the change is
// recorded, unless it changed nothing.
void writeInto(WebHierarchicalElement& element, IAttributes& attributes, const SAttributeOptions& options)
{
    kem::RefPtr<IAttributes> before;
    // The earlier state has to be taken before the element reads the new set, and is skipped when
    // nothing will be recorded.
    if (options.undo)
        before = takeFullState(element);
    element.deserializeAttributes(&attributes, &options);
    if (!options.undo)
        return;
    kem::RefPtr<IAttributes> after = takeFullState(element);
    if (!sameAttributes(*before, *after))
        options.undo->addAttributeChange(UndoManager::EUK_ATTRIBUTES, &element, before.get(), after.get());
}

bool sameTexts(const kem::core::array<kem::core::stringw>& a, const kem::core::array<kem::core::stringw>& b)
{
    if (a.size() != b.size())
        return false;
    for (u32 i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
} // namespace

kem::RefPtr<IAttributes> takeFullState(WebHierarchicalElement& element)
{
    // createAttributes hands over a reference that adopt takes without adding another; wrapping it
    // in the usual way would leave one too many.
    auto state = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(state.get(), nullptr);
    return state;
}

WebHierarchicalElement* propertyTargetFor(WebHierarchicalElement* selected)
{
    if (selected && selected->isOfType(ElementType::DocumentNode))
    {
        auto* node = static_cast<WebDocumentNode*>(selected);
        // The type check above makes the cast valid. A node without a layout container falls
        // through and stands for itself.
        if (node->propertiesBelongToContainer())
            if (WebDocumentNode* container = node->getLayoutContainer())
                return container;
    }
    return selected;
}

kem::RefPtr<IAttributes> takePropertySnapshot(WebHierarchicalElement& element, bool advanced)
{
    auto snapshot = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    const SAttributeOptions options{gridOptions(advanced)};
    element.serializeAttributes(snapshot.get(), &options);
    return snapshot;
}

bool sameAttributes(const IAttributes& a, const IAttributes& b)
{
    // Equal counts make every index of a valid in b as well. The comparison goes by position, so
    // the same attributes in another order count as different.
    if (a.getAttributeCount() != b.getAttributeCount())
        return false;
    for (s32 i = 0; i < static_cast<s32>(a.getAttributeCount()); ++i)
    {
        const kem::io::AttributeType type = a.getAttributeType(i);
        if (type != b.getAttributeType(i) || kem::core::stringc(a.getAttributeName(i)) != b.getAttributeName(i) ||
            a.getStringW(i) != b.getStringW(i))
            return false;
        // String arrays are also compared item by item, and user pointers by address, in addition
        // to the text compared above.
        if (type == kem::io::EAT_STRINGWARRAY && !sameTexts(a.getStringArray(i), b.getStringArray(i)))
            return false;
        if (type == kem::io::EAT_USER_POINTER && a.getUserPointer(i) != b.getUserPointer(i))
            return false;
    }
    return true;
}

bool applyPropertyEdit(const SPropertyEdit& edit)
{
    if (!edit.target || !edit.attributes)
        return false;
    UndoManager* undo = edit.recordUndo ? UndoManager::get(true) : nullptr;
    if (undo && undo->isApplyingUndoRedo())
        return false;
    // The guard is inert for null: an edit that records nothing leaves the
    // history alone.
    UndoManager::ScopedUndoStep step(undo);

    SAttributeOptions options{gridOptions(edit.advanced)};
    // Set for the target alone; the other elements get options of their own without this flag.
    if (edit.fromFileDialog)
        options.flags |= SAttributeOptions::EAOF_OFFER_IMAGE_REDUCTION;
    options.undo = undo;
    writeInto(*edit.target, *edit.attributes, options);
    if (edit.afterTarget)
        edit.afterTarget();

    // The name and value are read after the target and afterTarget have run, so the callback must
    // leave the set alive and its order as it was. A negative index gives no name, which skips
    // both the other elements and the merging.
    const char* name = edit.index >= 0 ? edit.attributes->getAttributeName(edit.index) : nullptr;
    if (name && edit.others)
    {
        const kem::core::stringw value = edit.attributes->getStringW(edit.index);
        SAttributeOptions otherOptions{gridOptions(edit.advanced)};
        otherOptions.undo = undo;
        for (u32 i = 0; i < edit.others->size(); ++i)
        {
            WebHierarchicalElement* other = (*edit.others)[i];
            if (!other || other == edit.target)
                continue;
            // Starting from the element's own values means only the named attribute differs when
            // the set is written back. Elements without that attribute are passed over.
            kem::RefPtr<IAttributes> set = takePropertySnapshot(*other, edit.advanced);
            if (!set->existsAttribute(name))
                continue;
            set->setStringW(name, value.c_str());
            writeInto(*other, *set, otherOptions);
        }
    }
    // Comes after the last record is added, while the step is still open.
    if (undo && edit.mergeRepeated && name)
        undo->mergeRepeatedAttributeChange(name, 1000);
    return true;
}
