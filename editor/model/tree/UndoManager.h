#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/containers/kemList.h"
#include "core/text/kemString.h"

#include <variant>

namespace kem::io
{
class IAttributes;
} // namespace kem::io

class WebHierarchicalElement;
struct SUndoStep;

// Identifies a completed undo step for the modified-state check. Serials only
// increase (a step extended by a merge gets a new one), so a step saved with
// the project is never mistaken for a later one; 0 means no step.
using UndoStepSerial = kem::u64;

// The one application-wide undo and redo history of the open project.
//
// One user action forms one step: the code that handles the action opens an
// UndoManager::ScopedUndoStep on the stack and hands UndoManager::get(true)
// to the model edits, and the guard closes the step when it leaves scope. The
// model never looks the manager up itself: every edit records into the one
// it is handed (null: nothing is recorded), and an edit that forms a step of
// its own (rich text editing) opens it on that manager. Records are taken
// only while a step is open; a step that recorded nothing is removed when it
// closes. Not reference counted; GUI thread only.
class UndoManager
{
public:
    enum EUndoKind : kem::s32
    {
        EUK_CHILD_ADDED = 1,
        EUK_CHILD_REMOVED = 2,
        EUK_ATTRIBUTES = 3,
        EUK_STRING = 4,
        EUK_FLOAT = 5,
        EUK_INT = 6,
        EUK_BOOL = 7,
        // Applies nothing; only makes the step count as a change of the
        // project (after an upload, after the HTML code dialog).
        EUK_CHANGE_MARKER = 8,
    };

    static constexpr kem::s32 StepLimit = 50;

    // One recorded change. Every object it names is held by a counted
    // reference, so a removed element stays alive (and a field address inside
    // it stays valid) for as long as the record exists.
    struct SUndoPartData
    {
        // Kinds 1 and 2: the parent and the child's index in it.
        struct SStructure
        {
            kem::RefPtr<WebHierarchicalElement> Parent;
            kem::s32 Index = 0;
        };
        // Kind 3: the element's attributes before and after the change.
        struct SSnapshots
        {
            kem::RefPtr<kem::io::IAttributes> Before;
            kem::RefPtr<kem::io::IAttributes> After;
        };
        // Kinds 4 to 7: a field inside Element and its two values.
        template <class T> struct SField
        {
            T* Target = nullptr;
            T OldValue{};
            T NewValue{};
        };
        using Change = std::variant<std::monostate, SStructure, SSnapshots, SField<kem::core::stringw>,
                                    SField<kem::f32>, SField<kem::s32>, SField<bool>>;

        SUndoPartData();
        SUndoPartData(const SUndoPartData&);
        SUndoPartData(SUndoPartData&&) noexcept;
        SUndoPartData& operator=(const SUndoPartData&);
        SUndoPartData& operator=(SUndoPartData&&) noexcept;
        ~SUndoPartData();

        kem::s32 Kind = 0;
        kem::RefPtr<WebHierarchicalElement> Element;
        Change Data;
    };

    // Opens one level of the current step; nested guards form one step.
    // Inert while an undo or redo is being applied.
    class ScopedUndoStep
    {
    public:
        // On the one instance (made when there is none).
        ScopedUndoStep();
        // On the manager an edit was handed; inert for null, so that an edit
        // told to record nothing leaves the history (the redo list too) alone.
        explicit ScopedUndoStep(UndoManager* undo);
        ~ScopedUndoStep();
        ScopedUndoStep(const ScopedUndoStep&) = delete;
        ScopedUndoStep& operator=(const ScopedUndoStep&) = delete;

    private:
        bool OpenedLevel = false;
    };

    // The one instance; created empty when none exists and `create` is true,
    // else null when none exists. For the code at the top of a user action
    // (editor, property window, main window commands), which hands it to the
    // model, and for the guard's default constructor; model code takes the
    // manager from its caller instead.
    static UndoManager* get(bool create);
    // Destroys every step (releasing every reference they hold) and the
    // instance; a later get(true) makes a fresh one.
    static void destroyInstance();
    // Destroys every step of both lists (the project was closed).
    void clear();

    // The newest completed step, 0 when there is none. While a step is open
    // that is the one before it.
    UndoStepSerial getLastCompletedStep() const;
    // The step of the undo list with this serial, or null.
    SUndoStep* findStep(UndoStepSerial serial) const;
    // Gives a step that a merge extended a new serial, so that a project saved
    // before the merge counts as modified again. Answers the new serial.
    UndoStepSerial restampStep(SUndoStep& step);

    // Recording. Each does nothing while no step is open and refuses a kind
    // other than its own (addStructureChange takes 1 and 2, which need a child
    // and a parent, and 8, the change marker, whose other arguments are
    // ignored). Kinds 4 to 7 record nothing when old equals new; structure and
    // attribute changes are recorded even when nothing changed. Every object
    // named is grabbed by the record; snapshots may be null.
    void addStructureChange(kem::s32 kind, WebHierarchicalElement* child, WebHierarchicalElement* parent,
                            kem::s32 index);
    void addAttributeChange(kem::s32 kind, WebHierarchicalElement* element, kem::io::IAttributes* before,
                            kem::io::IAttributes* after);
    void addStringChange(kem::s32 kind, WebHierarchicalElement* element, const kem::core::stringw& oldValue,
                         const kem::core::stringw& newValue, kem::core::stringw* field);
    void addFloatChange(kem::s32 kind, WebHierarchicalElement* element, kem::f32 oldValue, kem::f32 newValue,
                        kem::f32* field);
    void addIntChange(kem::s32 kind, WebHierarchicalElement* element, kem::s32 oldValue, kem::s32 newValue,
                      kem::s32* field);
    void addBoolChange(kem::s32 kind, WebHierarchicalElement* element, bool oldValue, bool newValue, bool* field);

    // Applying. Nothing when the list is empty, one is being applied or a
    // step is open (its records would land in the wrong step).
    void undo();
    void redo();
    bool canUndo() const { return !UndoSteps.empty(); }
    bool canRedo() const { return !RedoSteps.empty(); }
    bool hasSteps() const { return canUndo() || canRedo(); }
    // Code reacting to model changes records nothing while this is set.
    bool isApplyingUndoRedo() const { return Applying; }

    // Call just before the newest step's guard closes: folds that step into
    // the one before when both are the same attribute edit (the attribute
    // `name` may differ, every other attribute must not) and the newer came
    // within `ms` of the older. The older step then gets a new serial. Nothing
    // when no step is open.
    void mergeRepeatedAttributeChange(const char* name, kem::s32 ms);

    // Inspection: oldest step first; the redo list's most recently undone last.
    const kem::core::list<SUndoStep*>& getUndoSteps() const { return UndoSteps; }
    const kem::core::list<SUndoStep*>& getRedoSteps() const { return RedoSteps; }
    // The newest step of the undo list, open or completed; null when empty.
    SUndoStep* getNewestStep() const;

    // Source of the steps' time stamps in milliseconds; null (the default)
    // means the real-time clock. Lets tests drive merging without waiting.
    using ClockFunction = kem::u32 (*)();
    void setClock(ClockFunction clock) { Clock = clock; }
    // Milliseconds of that clock: what step time stamps are compared with.
    kem::u32 now() const;

private:
    UndoManager() = default;
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    void openLevel(bool& opened);
    void closeLevel();
    bool isRecording() const;
    void append(SUndoPartData&& record);
    static void destroySteps(kem::core::list<SUndoStep*>& steps);

    kem::s32 Nesting = 0;
    kem::core::list<SUndoStep*> UndoSteps;
    kem::core::list<SUndoStep*> RedoSteps;
    bool Applying = false;
    UndoStepSerial LastSerial = 0;
    ClockFunction Clock = nullptr;
};

// One user action. Owned by the list that holds it.
struct SUndoStep
{
    kem::u32 getRecordCount() const { return Records.size(); }
    const UndoManager::SUndoPartData& getRecord(kem::u32 index) const { return Records[index]; }
    // The text element's typing merge: replaces the new string of a kind-4
    // record. False for another kind or an invalid index.
    bool replaceNewString(kem::u32 index, const kem::core::stringw& value);

    kem::u32 getTimeStamp() const { return TimeStamp; }
    void setTimeStamp(kem::u32 ms) { TimeStamp = ms; }
    // Set by the text element on the step in which a typed character replaced
    // a selection: the keystrokes after it may extend it like a step of one
    // keystroke, although it holds the deletion's records too.
    void markTypedOverSelection() { TypedOverSelection = true; }
    bool wasTypedOverSelection() const { return TypedOverSelection; }
    UndoStepSerial getSerial() const { return Serial; }

    // Ids (0: none) of the page shown and the element selected when the step
    // opened and when it closed.
    kem::s32 getPageBeforeId() const { return PageBeforeId; }
    kem::s32 getSelectionBeforeId() const { return SelectionBeforeId; }
    kem::s32 getPageAfterId() const { return PageAfterId; }
    kem::s32 getSelectionAfterId() const { return SelectionAfterId; }

private:
    friend class UndoManager;

    kem::core::array<UndoManager::SUndoPartData> Records;
    kem::s32 PageBeforeId = 0;
    kem::s32 SelectionBeforeId = 0;
    kem::s32 PageAfterId = 0;
    kem::s32 SelectionAfterId = 0;
    kem::u32 TimeStamp = 0;
    UndoStepSerial Serial = 0;
    bool TypedOverSelection = false;
};
