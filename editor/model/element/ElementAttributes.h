#pragma once

#include "core/attributes/IAttributes.h"
#include "core/text/kemString.h"
#include "model/tree/SAttributeOptions.h"

#include <algorithm>

// What every element class's attribute hooks share, the base element's
// included: which pass this is and how its values travel. Choices are labels
// only where someone reads them (the property window and the other labelled
// passes); the project file and plain snapshots (undo, clone,
// copyAttributesTo) keep the integer: a value without a label
// (VerticalAlignment 2, "middle") would not survive its way through a label.
namespace elementattributes
{
using Labels = const char16_t* const*;

struct SPass
{
    explicit SPass(const SAttributeOptions* options)
        : file(options && options->has(SAttributeOptions::EAOF_PROJECT_FILE)),
          grid(options && options->has(SAttributeOptions::EAOF_PROPERTY_WINDOW)), labels(options && !file)
    {
    }
    bool file;
    bool grid;
    bool labels;
};

// A choice whose list holds no label travels as its number in every pass,
// so the property window shows it as a number row the user can still set.
inline bool hasLabels(Labels labels)
{
    return labels && labels[0];
}

inline void writeChoice(kem::io::IAttributes& out, const SPass& pass, const char* key, kem::s32 value, Labels labels)
{
    if (pass.labels && hasLabels(labels))
        out.addEnum(key, value, labels);
    else
        out.addInt(key, value);
}

// Each read below looks its key up once, by a key measured and hashed while
// the program is compiled: a project being loaded reads a few dozen keys of
// every element, most of them missing. A name made at run time is passed as
// AttributeKey::of(name).

// The same for the key found at at: leaves value alone when its label is
// unknown.
inline void readChoiceAt(kem::io::IAttributes& in, const SPass& pass, kem::s32 at, kem::io::AttributeKey key,
                         kem::s32& value, Labels labels)
{
    if (!pass.labels || !hasLabels(labels))
    {
        value = in.getInt(at);
        return;
    }
    const kem::s32 index = in.getEnumIndex(key.text(), labels);
    if (index >= 0)
        value = index;
}

// Leaves value alone when the key is missing or its label is unknown.
inline void readChoice(kem::io::IAttributes& in, const SPass& pass, kem::io::AttributeKey key, kem::s32& value,
                       Labels labels)
{
    if (const kem::s32 at = in.indexOf(key); at >= 0)
        readChoiceAt(in, pass, at, key, value, labels);
}

inline void readInt(kem::io::IAttributes& in, kem::io::AttributeKey key, kem::s32& value)
{
    if (const kem::s32 at = in.indexOf(key); at >= 0)
        value = in.getInt(at);
}

// A value from outside that the element cannot hold is left out: the
// element keeps what it has, and the options (when given) tell the reader.
inline void refuseValue(const SAttributeOptions* options)
{
    if (options)
        options->refusedValue = true;
}

// Leaves value alone when the key is missing, and refuses (refuseValue) one
// outside low .. high.
inline void readBoundedInt(kem::io::IAttributes& in, kem::io::AttributeKey key, kem::s32& value, kem::s32 low,
                           kem::s32 high, const SAttributeOptions* options)
{
    const kem::s32 at = in.indexOf(key);
    if (at < 0)
        return;
    const kem::s32 read = in.getInt(at);
    if (read < low || read > high)
        refuseValue(options);
    else
        value = read;
}

inline void readPercent(kem::io::IAttributes& in, kem::io::AttributeKey key, kem::s32& value)
{
    if (const kem::s32 at = in.indexOf(key); at >= 0)
        value = std::clamp(in.getInt(at), 0, 100);
}

inline void readColor(kem::io::IAttributes& in, kem::io::AttributeKey key, kem::u32& value)
{
    if (const kem::s32 at = in.indexOf(key); at >= 0)
        value = in.getColor(at);
}

inline void readBool(kem::io::IAttributes& in, kem::io::AttributeKey key, bool& value)
{
    if (const kem::s32 at = in.indexOf(key); at >= 0)
        value = in.getBool(at);
}

inline void readText(kem::io::IAttributes& in, kem::io::AttributeKey key, kem::core::stringw& value)
{
    if (const kem::s32 at = in.indexOf(key); at >= 0)
        value = in.getStringW(at);
}
} // namespace elementattributes
