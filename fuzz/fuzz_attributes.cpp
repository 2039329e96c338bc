// Every attribute type takes arbitrary narrow and wide text and then answers
// every getter without reading or writing out of bounds; the texts that ints,
// bools, colours and number lists write read back to the same text.
#include "core/attributes/CNumbersAttribute.h"
#include "core/attributes/IAttributes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace kem;
using namespace kem::core;
using namespace kem::io;

namespace
{
// The null entry ends the list; "left" has index 0 and "right" index 1.
const char16_t* const Literals[] = {u"left", u"right", nullptr};

// Makes one attribute per add call, so that the caller can reach them by index from 0. The "enum"
// entry is looked up by its name again later.
void fill(IAttributes& set)
{
    const u8 bytes[] = {0xDE, 0xAD, 0xBE, 0xEF};
    array<stringw> strings;
    strings.push_back(u"a");
    set.addInt("int", -7);
    set.addFloat("float", 2.5f);
    set.addString("string", "42");
    set.addStringW("stringw", u"42");
    set.addBool("bool", true);
    set.addEnum("enum", u"right", Literals);
    set.addColor("color", 0x80FF0000u);
    set.addColorf("colorf", colorf{0.5f, 0.25f, 0, 1});
    set.addVector3d("vector3d", vector3df{1, 2, 3});
    set.addPosition("position", position2di(3, 4));
    set.addRect("rect", recti(1, 2, 3, 4));
    set.addMatrix("matrix", matrix());
    set.addQuaternion("quaternion", quaternion());
    set.addBox("box3d", box3df{});
    set.addPlane("plane", plane3df{});
    set.addTriangle("triangle", triangle3df{});
    set.addLine2d("line2d", line2df{});
    set.addLine3d("line3d", line3df{});
    set.addStringArray("stringwarray", strings);
    set.addBinary("binary", bytes, 4);
    set.addUserPointer("userPointer", nullptr);
}

// Reads a value so the sanitizers see every byte a getter produced.
template <typename T> void use(const T& value)
{
    // Writes to a volatile can't be dropped, so the byte reads that feed them stay in an optimized
    // build.
    volatile unsigned char sink = 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        sink = static_cast<unsigned char>(sink ^ bytes[i]);
    (void)sink;
}

// Calls the getters without looking at the attribute's type, so conversions between unlike types
// run as well. bufferSize is the capacity told to the getters that fill a caller's buffer.
void touchEveryGetter(const IAttributes& set, s32 i, std::size_t bufferSize)
{
    use(set.getInt(i));
    use(set.getFloat(i));
    use(set.getBool(i));
    use(set.getColor(i));
    use(set.getColorf(i));
    use(set.getVector3d(i));
    use(set.getPosition(i));
    use(set.getRect(i));
    use(set.getMatrix(i));
    use(set.getQuaternion(i));
    use(set.getBox(i));
    use(set.getPlane(i));
    use(set.getTriangle(i));
    use(set.getLine2d(i));
    use(set.getLine3d(i));
    use(set.getUserPointer(i));
    const stringc narrow = set.getString(i);
    const stringw wide = set.getStringW(i);
    use(narrow.size());
    use(wide.size());
    use(set.getStringArray(i).size());
    if (const char16_t* e = set.getEnum(i))
        use(e[0]);
    array<stringw> literals;
    set.getEnumLiterals(i, literals);
    // The second literal is the attribute's own text, so the search can meet a match and not just
    // misses. It points into narrow, which must outlive the array.
    const char* const narrowLiterals[] = {"left", narrow.c_str(), nullptr};
    use(set.getEnumIndex(i, narrowLiterals));

    // Exactly sized buffers: a write past the capacity is caught.
    std::unique_ptr<u8[]> bytes(new u8[bufferSize + 1]);
    set.getBinary(i, bytes.get(), static_cast<s32>(bufferSize));
    const char* name = set.getAttributeName(i);
    std::unique_ptr<char[]> text(new char[bufferSize + 1]);
    set.getString(name, text.get(), static_cast<s32>(bufferSize));
    std::unique_ptr<char16_t[]> wideText(new char16_t[bufferSize + 1]);
    set.getStringW(name, wideText.get(), static_cast<s32>(bufferSize));
    // The terminator must lie within the stated capacity: a size of 5 leaves at most 4 characters.
    // A size of 0 has no room for one, so the uninitialised text is not looked at then.
    if (bufferSize > 0 && (std::strlen(text.get()) >= bufferSize))
        std::abort();
}

// Text that a type writes must read back to itself, except float lists that
// hold an infinity (printed as "inf", which is no number).
void checkTextReadsBack(IAttributes& set, s32 i)
{
    const AttributeType type = set.getAttributeType(i);
    // The range test relies on the order of the enum: a type placed between EAT_COLOR and
    // EAT_LINE3D counts as a number list.
    const bool numberList = (type >= EAT_COLOR && type <= EAT_LINE3D) || type == EAT_FLOATARRAY || type == EAT_INTARRAY;
    if (!numberList && type != EAT_INT && type != EAT_BOOL)
        return;
    const std::string first = set.getString(i).c_str();
    // Looks for either letter, not the word "in", so both "inf" and "nan" end the check. Colours
    // are compared whatever letters they hold.
    if (type != EAT_COLOR && first.find_first_of("in") != std::string::npos)
        return;
    set.setString(i, first.c_str());
    if (first != set.getString(i).c_str())
        std::abort();
    // The same value goes round once more through the wide text, still measured against the first
    // narrow text.
    set.setStringW(i, set.getStringW(i).c_str());
    if (first != set.getString(i).c_str())
        std::abort();
}

// Drives an attribute directly, without a container. Once the narrow text has read back, the wide
// text replaces it, and the getters for composite values run on whatever numbers it left.
void checkAttribute(IAttribute& a, const char* narrow, const char16_t* wide)
{
    a.setString(narrow);
    const std::string first = a.getString().c_str();
    if (first.find_first_of("in") == std::string::npos)
    {
        a.setString(first.c_str());
        if (first != a.getString().c_str())
            std::abort();
    }
    a.setStringW(wide);
    use(a.getColor());
    use(a.getRect());
    use(a.getMatrix());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Exactly sized texts, so any read past a terminator is caught.
    std::unique_ptr<char[]> narrow(new char[size + 1]);
    std::memcpy(narrow.get(), data, size);
    narrow[size] = 0;
    // An odd last byte is dropped: 5 bytes give 2 units, each built with its low byte first.
    const std::size_t wideLength = size / 2;
    std::unique_ptr<char16_t[]> wide(new char16_t[wideLength + 1]);
    for (std::size_t k = 0; k < wideLength; ++k)
        wide[k] = static_cast<char16_t>(data[2 * k] | (data[2 * k + 1] << 8));
    wide[wideLength] = 0;
    // Gives 0 to 23, so tiny buffers and none at all come up often; a first byte of 50 gives 2.
    const std::size_t bufferSize = size ? data[0] % 24 : 0;

    RefPtr<IAttributes> set = RefPtr<IAttributes>::adopt(createAttributes());
    fill(*set);
    // Counted once, which holds because the loop passes no null text: a null one removes the
    // attribute, as checked further down.
    const s32 count = static_cast<s32>(set->getAttributeCount());
    for (s32 i = 0; i < count; ++i)
    {
        set->setString(i, narrow.get());
        touchEveryGetter(*set, i, bufferSize);
        checkTextReadsBack(*set, i);
        set->setStringW(i, wide.get());
        touchEveryGetter(*set, i, bufferSize);
        checkTextReadsBack(*set, i);
    }

    // Literal lists cut from the text at line breaks, ending at a null entry.
    std::vector<std::u16string> pieces(1);
    // Starting from one empty piece, "a\nb" gives "a" and "b", and an empty text still gives one
    // empty literal.
    for (std::size_t k = 0; k < wideLength; ++k)
    {
        if (wide[k] == u'\n')
            pieces.emplace_back();
        else
            pieces.back() += wide[k];
    }
    std::vector<const char16_t*> literals;
    // Pointers are taken only after the splitting is done, since a growing vector may move its
    // strings. The pieces must stay unchanged while literals is in use.
    for (const std::u16string& piece : pieces)
        literals.push_back(piece.c_str());
    literals.push_back(nullptr);
    set->setEnum("enum", wide.get(), literals.data());
    // The index runs from -1 to 3, so it can fall before the first literal or, in a short list,
    // past the last: size 5 gives -1, size 9 gives 3.
    set->addEnum("byIndex", static_cast<s32>(size % 5) - 1, literals.data());
    touchEveryGetter(*set, set->findAttribute("enum"), bufferSize);
    touchEveryGetter(*set, set->findAttribute("byIndex"), bufferSize);
    // Null text, wide or narrow, must remove the attribute.
    set->setStringW("enum", nullptr);
    set->setString("byIndex", nullptr);
    if (set->existsAttribute("enum") || set->existsAttribute("byIndex"))
        std::abort();

    // The plain number lists, which the container does not make.
    array<f32> floats;
    // Just the length is set here, as checkAttribute writes text into a list before reading it.
    floats.set_used(3);
    array<s32> ints;
    ints.set_used(3);
    RefPtr<CNumbersAttribute> floatList = RefPtr<CNumbersAttribute>::adopt(new CNumbersAttribute("f", floats));
    RefPtr<CNumbersAttribute> intList = RefPtr<CNumbersAttribute>::adopt(new CNumbersAttribute("i", ints));
    checkAttribute(*floatList, narrow.get(), wide.get());
    checkAttribute(*intList, narrow.get(), wide.get());
    return 0;
}
