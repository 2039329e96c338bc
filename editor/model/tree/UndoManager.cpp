/*
 * Records changes to the element tree as steps and plays them back in either direction. The
 * outermost open level pushes a step, the add methods append records to it, and the matching close
 * discards it if it stayed empty. Undo applies the newest step's records from last to first and
 * moves the step to the redo list; redo applies them from first to last and moves it back. A step
 * is owned by the list it stands in. While a step is played back no level can open, so the changes
 * made by playback are not recorded again.
 */
#include "model/tree/UndoManager.h"

#include "core/attributes/IAttributes.h"
#include "core/threads/kemClock.h"
#include "model/tree/IMainFrameHooks.h"
#include "model/tree/WebHierarchicalElement.h"

#include <cstring>

using kem::f32;
using kem::s32;
using kem::u32;
using kem::core::stringw;

namespace
{
// Created by get(true) when absent, and null again once destroyInstance has run.
UndoManager* instance = nullptr;

// The alternative held in Data decides how a record is applied; Kind is consulted there only to
// tell an added child from a removed one.
template <class T> using SField = UndoManager::SUndoPartData::SField<T>;
using SStructure = UndoManager::SUndoPartData::SStructure;
using SSnapshots = UndoManager::SUndoPartData::SSnapshots;

// Equal when the units agree up to the first terminator of either and the
// lengths agree.
bool sameText(const stringw& a, const stringw& b)
{
    if (a.size() != b.size())
        return false;
    for (u32 i = 0; i < a.size(); ++i)
    {
        if (a[i] != b[i])
            return false;
        // The units a, b, 0, x and a, b, 0, y count as the same text, so addStringChange makes no
        // record for them.
        if (a[i] == 0)
            break;
    }
    return true;
}

// Turns a missing page or selection into 0, the Id that the hooks read as none.
s32 idOf(const WebHierarchicalElement* element)
{
    return element ? element->getId() : 0;
}

// The record shares ownership of the element but holds the field as a plain pointer, so the field
// must live as long as the element does.
template <class T>
UndoManager::SUndoPartData fieldRecord(s32 kind, WebHierarchicalElement* element, const T& oldValue, const T& newValue,
                                       T* field)
{
    UndoManager::SUndoPartData record;
    record.Kind = kind;
    record.Element = kem::RefPtr<WebHierarchicalElement>::share(element);
    record.Data = SField<T>{field, oldValue, newValue};
    return record;
}

enum class EDirection
{
    Back,
    Forward,
};

// Applies one record without recording anything.
void applyRecord(const UndoManager::SUndoPartData& record, EDirection direction)
{
    const bool back = direction == EDirection::Back;
    if (const auto* structure = std::get_if<SStructure>(&record.Data))
    {
        const bool added = record.Kind == UndoManager::EUK_CHILD_ADDED;
        WebHierarchicalElement* parent = structure->Parent.get();
        // Undoing an addition and redoing a removal both take the child out; the other two cases
        // put it back at its recorded index. The null undo manager keeps the tree from recording
        // this.
        if (added == back)
            parent->removeChild(record.Element.get(), nullptr);
        else
            parent->insertChild(record.Element.get(), structure->Index, nullptr);
    }
    else if (const auto* snapshots = std::get_if<SSnapshots>(&record.Data))
    {
        kem::io::IAttributes* state = back ? snapshots->Before.get() : snapshots->After.get();
        // A missing snapshot leaves the element as it is in that direction. Null options ask for a
        // plain snapshot without side records.
        if (state)
            record.Element->deserializeAttributes(state, nullptr);
    }
    else if (const auto* text = std::get_if<SField<stringw>>(&record.Data))
    {
        *text->Target = back ? text->OldValue : text->NewValue;
    }
    else if (const auto* real = std::get_if<SField<f32>>(&record.Data))
    {
        *real->Target = back ? real->OldValue : real->NewValue;
    }
    else if (const auto* integer = std::get_if<SField<s32>>(&record.Data))
    {
        *integer->Target = back ? integer->OldValue : integer->NewValue;
    }
    else if (const auto* flag = std::get_if<SField<bool>>(&record.Data))
    {
        *flag->Target = back ? flag->OldValue : flag->NewValue;
    }
    // The change marker applies nothing.
}

// The list must not be empty. The step is unlinked but not deleted, so the caller takes over
// ownership.
SUndoStep* popBack(kem::core::list<SUndoStep*>& steps)
{
    auto last = steps.getLast();
    SUndoStep* step = *last;
    steps.erase(last);
    return step;
}

// Needs at least two steps; both callers check the size first.
SUndoStep* beforeLast(const kem::core::list<SUndoStep*>& steps)
{
    auto it = steps.getLast();
    --it;
    return *it;
}

// Both attribute names exist, equal each other and are not the one being
// merged: only then must the values agree.
bool mustAgree(const char* a, const char* b, const char* mergedName)
{
    if (!a || !b || std::strcmp(a, b) != 0)
        return false;
    // With a null merged name no attribute is exempt.
    return !mergedName || std::strcmp(a, mergedName) != 0;
}
} // namespace

// Defined here, where the element and attribute classes are included, because a record holds
// references to both.
UndoManager::SUndoPartData::SUndoPartData() = default;
UndoManager::SUndoPartData::SUndoPartData(const SUndoPartData&) = default;
UndoManager::SUndoPartData::SUndoPartData(SUndoPartData&&) noexcept = default;
UndoManager::SUndoPartData& UndoManager::SUndoPartData::operator=(const SUndoPartData&) = default;
UndoManager::SUndoPartData& UndoManager::SUndoPartData::operator=(SUndoPartData&&) noexcept = default;
UndoManager::SUndoPartData::~SUndoPartData() = default;

// Changes what redo will write; the old value and the field itself stay untouched. False for an
// index out of range or a record that holds no text.
bool SUndoStep::replaceNewString(u32 index, const stringw& value)
{
    if (index >= Records.size())
        return false;
    auto* text = std::get_if<SField<stringw>>(&Records[index].Data);
    if (!text)
        return false;
    text->NewValue = value;
    return true;
}

UndoManager::ScopedUndoStep::ScopedUndoStep() : ScopedUndoStep(UndoManager::get(true)) {}

UndoManager::ScopedUndoStep::ScopedUndoStep(UndoManager* undo)
{
    // openLevel sets the flag only when it has counted a level, so a guard made during playback
    // closes nothing.
    if (undo)
        undo->openLevel(OpenedLevel);
}

UndoManager::ScopedUndoStep::~ScopedUndoStep()
{
    // The instance may have been destroyed meanwhile; a fresh one has no
    // level of ours to close.
    if (OpenedLevel)
        if (UndoManager* manager = UndoManager::get(false))
            manager->closeLevel();
}

UndoManager* UndoManager::get(bool create)
{
    if (!instance && create)
        instance = new UndoManager();
    return instance;
}

void UndoManager::destroyInstance()
{
    UndoManager* manager = instance;
    // Cleared before the deletion, so an element destroyed along with the steps finds no manager
    // through get(false).
    instance = nullptr;
    delete manager;
}

UndoManager::~UndoManager()
{
    clear();
}

// May run while a level is open: isRecording then answers false, and closeLevel finds no step to
// finish.
void UndoManager::clear()
{
    destroySteps(UndoSteps);
    destroySteps(RedoSteps);
}

void UndoManager::destroySteps(kem::core::list<SUndoStep*>& steps)
{
    // Unlinked before deletion: releasing a record's references may destroy
    // elements, and nothing they do may meet a half-destroyed list.
    while (!steps.empty())
        delete popBack(steps);
}

u32 UndoManager::now() const
{
    return Clock ? Clock() : kem::core::getRealTimeMs();
}

void UndoManager::openLevel(bool& opened)
{
    if (Applying)
        return;
    // Nested levels join the outermost one: opening two and closing two gives a single step.
    ++Nesting;
    opened = true;
    if (Nesting != 1)
        return;

    auto* step = new SUndoStep;
    step->TimeStamp = now();
    step->Serial = ++LastSerial;
    UndoSteps.push_back(step);
    // The redo steps start from the state this action is about to change, so they could no longer
    // be applied correctly.
    destroySteps(RedoSteps);

    // The title is left alone here: an open step does not count as completed,
    // so the modified marker cannot have changed yet.
    if (IMainFrameHooks* hooks = mainFrameHooksSlot.get())
    {
        step->PageBeforeId = idOf(hooks->getCurrentPage());
        step->SelectionBeforeId = idOf(hooks->getSelectedElement());
    }
}

void UndoManager::closeLevel()
{
    if (Applying || Nesting <= 0)
        return;
    --Nesting;
    if (Nesting > 0 || UndoSteps.empty())
        return;

    SUndoStep* step = *UndoSteps.getLast();
    // An action that recorded nothing leaves no undo entry. This also removes a step emptied by
    // mergeRepeatedAttributeChange.
    if (step->Records.empty())
    {
        delete popBack(UndoSteps);
        return;
    }
    if (RedoSteps.empty())
    {
        while (UndoSteps.size() > static_cast<u32>(StepLimit))
        {
            auto oldest = UndoSteps.begin();
            SUndoStep* dropped = *oldest;
            UndoSteps.erase(oldest);
            delete dropped;
        }
    }
    if (IMainFrameHooks* hooks = mainFrameHooksSlot.get())
    {
        // Captured once the action is over, for redo to bring back. The title follows because this
        // step now counts as completed.
        step->PageAfterId = idOf(hooks->getCurrentPage());
        step->SelectionAfterId = idOf(hooks->getSelectedElement());
        hooks->updateTitleOnly();
    }
}

UndoStepSerial UndoManager::getLastCompletedStep() const
{
    if (UndoSteps.empty())
        return 0;
    // The newest step is still open, so the one before it counts: with serials 4 and 5 and 5 open,
    // the answer is 4.
    if (Nesting > 0)
        return UndoSteps.size() < 2 ? 0 : beforeLast(UndoSteps)->Serial;
    return (*UndoSteps.getLast())->Serial;
}

// Searches the undo list alone, so a step that has been undone is not found until it is redone.
SUndoStep* UndoManager::findStep(UndoStepSerial serial) const
{
    if (serial == 0)
        return nullptr;
    for (SUndoStep* step : UndoSteps)
        if (step->Serial == serial)
            return step;
    return nullptr;
}

// A serial remembered before this call no longer matches the step.
UndoStepSerial UndoManager::restampStep(SUndoStep& step)
{
    step.Serial = ++LastSerial;
    return step.Serial;
}

SUndoStep* UndoManager::getNewestStep() const
{
    return UndoSteps.empty() ? nullptr : *UndoSteps.getLast();
}

bool UndoManager::isRecording() const
{
    // The second test matters after clear has run inside an open level.
    return Nesting > 0 && !UndoSteps.empty();
}

// Callers check isRecording first, which guarantees a newest step.
void UndoManager::append(SUndoPartData&& record)
{
    (*UndoSteps.getLast())->Records.push_back(std::move(record));
}

void UndoManager::addStructureChange(s32 kind, WebHierarchicalElement* child, WebHierarchicalElement* parent, s32 index)
{
    if (!isRecording())
        return;
    SUndoPartData record;
    record.Kind = kind;
    // A marker carries no element. It keeps the step from being dropped as empty, so the step gets
    // counted as a change although undoing it applies nothing.
    if (kind == EUK_CHANGE_MARKER)
    {
        append(std::move(record));
        return;
    }
    if ((kind != EUK_CHILD_ADDED && kind != EUK_CHILD_REMOVED) || !child || !parent)
        return;
    // The record's reference keeps a removed child alive for as long as the step exists, so undo
    // can insert it again.
    record.Element = kem::RefPtr<WebHierarchicalElement>::share(child);
    record.Data = SStructure{kem::RefPtr<WebHierarchicalElement>::share(parent), index};
    append(std::move(record));
}

void UndoManager::addAttributeChange(s32 kind, WebHierarchicalElement* element, kem::io::IAttributes* before,
                                     kem::io::IAttributes* after)
{
    if (!isRecording() || kind != EUK_ATTRIBUTES || !element)
        return;
    SUndoPartData record;
    record.Kind = kind;
    record.Element = kem::RefPtr<WebHierarchicalElement>::share(element);
    // The snapshots are shared, not copied: changing one afterwards would change what undo or redo
    // restores.
    record.Data =
        SSnapshots{kem::RefPtr<kem::io::IAttributes>::share(before), kem::RefPtr<kem::io::IAttributes>::share(after)};
    append(std::move(record));
}

void UndoManager::addStringChange(s32 kind, WebHierarchicalElement* element, const stringw& oldValue,
                                  const stringw& newValue, stringw* field)
{
    // Equal texts make no record, so a step with nothing else in it vanishes on closing. The field
    // is not written here.
    if (!isRecording() || kind != EUK_STRING || !element || !field || sameText(oldValue, newValue))
        return;
    append(fieldRecord(kind, element, oldValue, newValue, field));
}

void UndoManager::addFloatChange(s32 kind, WebHierarchicalElement* element, f32 oldValue, f32 newValue, f32* field)
{
    // An exact comparison without tolerance; even a tiny difference is recorded.
    if (!isRecording() || kind != EUK_FLOAT || !element || !field || oldValue == newValue)
        return;
    append(fieldRecord(kind, element, oldValue, newValue, field));
}

void UndoManager::addIntChange(s32 kind, WebHierarchicalElement* element, s32 oldValue, s32 newValue, s32* field)
{
    // The kind must fit the field's type, or the change is ignored.
    if (!isRecording() || kind != EUK_INT || !element || !field || oldValue == newValue)
        return;
    append(fieldRecord(kind, element, oldValue, newValue, field));
}

void UndoManager::addBoolChange(s32 kind, WebHierarchicalElement* element, bool oldValue, bool newValue, bool* field)
{
    // As for the other fields, setting the value it already has leaves no record.
    if (!isRecording() || kind != EUK_BOOL || !element || !field || oldValue == newValue)
        return;
    append(fieldRecord(kind, element, oldValue, newValue, field));
}

void UndoManager::undo()
{
    // While a step is open its records would land in whatever step is newest
    // after the undo: an undo then waits until the action has finished.
    if (UndoSteps.empty() || Applying || Nesting > 0)
        return;
    Applying = true;
    SUndoStep* step = *UndoSteps.getLast();
    // Recorded indexes hold only in reverse order. From a, b, c, remove c at 2, then a at 0: going
    // back inserts a at 0 and then c at 2. The other way round, c would meet a list holding just
    // b.
    for (u32 i = step->Records.size(); i > 0; --i)
        applyRecord(step->Records[i - 1], EDirection::Back);
    IMainFrameHooks* hooks = mainFrameHooksSlot.get();
    if (hooks)
    {
        // Comes after the records, since the page or the selected element may exist again only
        // once they are applied.
        hooks->showPageIfInDocument(step->PageBeforeId);
        hooks->restoreSelection(step->SelectionBeforeId);
    }
    RedoSteps.push_back(popBack(UndoSteps));
    Applying = false;
    // Runs after the step has moved, because the title depends on getLastCompletedStep, which
    // reads the undo list.
    if (hooks)
        hooks->updateTitleOnly();
}

void UndoManager::redo()
{
    if (RedoSteps.empty() || Applying || Nesting > 0)
        return;
    Applying = true;
    SUndoStep* step = *RedoSteps.getLast();
    // Forward order repeats the action as it happened, so each recorded index meets the siblings
    // it was taken with.
    for (const SUndoPartData& record : step->Records)
        applyRecord(record, EDirection::Forward);
    IMainFrameHooks* hooks = mainFrameHooksSlot.get();
    if (hooks)
    {
        hooks->showPageIfInDocument(step->PageAfterId);
        hooks->restoreSelection(step->SelectionAfterId);
    }
    UndoSteps.push_back(popBack(RedoSteps));
    Applying = false;
    if (hooks)
        hooks->updateTitleOnly();
}

// Folds the open step into the previous one when both changed the same elements and their final
// states differ in no compared attribute except the named one.
void UndoManager::mergeRepeatedAttributeChange(const char* name, s32 ms)
{
    // The newer step must still be open: its guard removes it once emptied.
    if (Nesting <= 0 || UndoSteps.size() < 2)
        return;
    SUndoStep* newer = *UndoSteps.getLast();
    SUndoStep* older = beforeLast(UndoSteps);
    const u32 count = newer->Records.size();
    if (count == 0 || count != older->Records.size())
        return;
    // The unsigned difference survives a wrap of the millisecond counter: 5 minus 4294967290 gives
    // 11.
    if (static_cast<s32>(newer->TimeStamp - older->TimeStamp) > ms)
        return;

    // All records are checked before any is altered, so a mismatch leaves both steps whole.
    for (u32 i = 0; i < count; ++i)
    {
        const SUndoPartData& o = older->Records[i];
        const SUndoPartData& n = newer->Records[i];
        const auto* oldSnapshots = std::get_if<SSnapshots>(&o.Data);
        const auto* newSnapshots = std::get_if<SSnapshots>(&n.Data);
        if (!oldSnapshots || !newSnapshots || o.Element.get() != n.Element.get() || !oldSnapshots->After ||
            !newSnapshots->After)
            return;
        const kem::io::IAttributes& a = *oldSnapshots->After;
        const kem::io::IAttributes& b = *newSnapshots->After;
        if (a.getAttributeCount() != b.getAttributeCount())
            return;
        for (s32 j = 0; j < static_cast<s32>(a.getAttributeCount()); ++j)
        {
            if (!mustAgree(a.getAttributeName(j), b.getAttributeName(j), name))
                continue;
            if (a.getInt(j) != b.getInt(j) || a.getString(j) != b.getString(j))
                return;
        }
    }

    // The older step keeps its starting state and takes the newer end state: 10 to 11 and 11 to 12
    // become 10 to 12, undone at once.
    for (u32 i = 0; i < count; ++i)
        std::get<SSnapshots>(older->Records[i].Data).After =
            std::move(std::get<SSnapshots>(newer->Records[i].Data).After);
    newer->Records.clear();
    // Lets a run of changes keep merging: with a limit of 500, steps at 0, 400 and 800 end up as
    // one.
    older->TimeStamp = newer->TimeStamp;
    // The older step now ends in a later state: a save made before this merge
    // must not match it any more.
    restampStep(*older);
}
