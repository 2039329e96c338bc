#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"

#include <vector>

namespace kem::io
{
class IAttributes;
} // namespace kem::io

class WebHierarchicalElement;

// One run of the advanced settings dialog over the selected element and the
// other selected elements. The dialog writes its edits into them at once,
// recording nothing, and neither of its buttons takes them back; this keeps
// their states from before it opened, so that the run becomes one undo step.
class AdvancedSettingsSession
{
public:
    // Takes the state of target and of each element of others (null
    // entries, repeats and a null list allowed).
    AdvancedSettingsSession(WebHierarchicalElement* target, const kem::core::array<WebHierarchicalElement*>* others);
    ~AdvancedSettingsSession();
    AdvancedSettingsSession(const AdvancedSettingsSession&) = delete;
    AdvancedSettingsSession& operator=(const AdvancedSettingsSession&) = delete;

    // After the dialog closed (OK or Cancel): one undo step holding, for
    // each element that changed, its state before and after; no step when
    // none changed. False when nothing was recorded.
    bool commit();

private:
    struct SEntry
    {
        kem::RefPtr<WebHierarchicalElement> element;
        kem::RefPtr<kem::io::IAttributes> before;
    };
    void add(WebHierarchicalElement* element);

    std::vector<SEntry> entries;
};
