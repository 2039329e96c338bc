#pragma once

#include "core/containers/kemAllocator.h"
#include "core/kemTypes.h"

#include <charconv>
#include <cstring>
#include <type_traits>

namespace kem::core
{
// The types that hold one character: a byte of narrow text or a UTF-16 unit.
template <typename C>
concept characterType = std::is_same_v<C, char> || std::is_same_v<C, signed char> || std::is_same_v<C, unsigned char> ||
    std::is_same_v<C, char8_t> || std::is_same_v<C, char16_t>;

// The engine's string: a zero-terminated buffer of units that never keeps
// spare capacity. stringc holds bytes (attribute names, generated HTML/CSS,
// UTF-8); stringw holds UTF-16 code units (everything a user sees or types).
// An empty string (made empty, or moved from) shares one terminator and
// allocates nothing: layouts and writers make and move millions of them.
// Copies between the two widths widen bytes by sign extension or keep the low
// byte of each unit; real UTF-8 conversion lives in kemUtf.h.
template <typename T> class string
{
public:
    using char_type = T;
    using other_type = std::conditional_t<std::is_same_v<T, char>, char16_t, char>;

    string() { assignEmpty(); }
    string(const string& other) { copyFrom(other.array, other.used); }
    string(string&& other) noexcept : array(other.array), allocated(other.allocated), used(other.used)
    {
        other.assignEmptyNoFree();
    }
    string(const T* text) { assignFresh(text); }
    explicit string(const other_type* text) { assignConverted(text); }
    explicit string(const string<other_type>& other) { assignConverted(other.c_str()); }

    // Exactly `length` units from `text` and a terminator (the XML reader builds
    // names and values this way); null gives the empty string.
    string(const T* text, u32 length)
    {
        if (!text || length == 0)
        {
            assignEmpty();
            return;
        }
        allocated = used = length + 1;
        array = alloc.allocateElements(used);
        for (u32 i = 0; i < length; ++i)
            array[i] = text[i];
        array[length] = 0;
    }

    // Exactly `length` units written in place by fill(units), which must set
    // every one of them; lets a converter that knows its output size skip a
    // scratch copy.
    template <typename Fill> static string filledBy(u32 length, Fill&& fill)
    {
        string result;
        result.reallocate(length + 1);
        fill(result.array);
        result.array[length] = 0;
        result.used = length + 1;
        return result;
    }

    explicit string(s32 number) { assignNumberText(numberText(static_cast<s64>(number))); }
    explicit string(u32 number) { assignNumberText(numberText(static_cast<s64>(number))); }
    // Six decimals, like "%0.6f", independent of the process locale.
    explicit string(double number) { assignNumberText(fixedText(number)); }

    ~string() { release(array); }

    string& operator=(const string& other)
    {
        if (this == &other)
            return *this;
        T* old = array;
        copyFrom(other.array, other.used);
        release(old);
        return *this;
    }
    string& operator=(string&& other) noexcept
    {
        if (this != &other)
        {
            release(array);
            array = other.array;
            allocated = other.allocated;
            used = other.used;
            other.assignEmptyNoFree();
        }
        return *this;
    }
    string& operator=(const T* text)
    {
        if (!text)
        {
            makeEmptyKeepBuffer();
            return *this;
        }
        if (text == array)
            return *this;
        T* old = array;
        assignFresh(text);
        release(old);
        return *this;
    }
    string& operator=(const other_type* text)
    {
        if (!text)
        {
            makeEmptyKeepBuffer();
            return *this;
        }
        T* old = array;
        assignConverted(text);
        release(old);
        return *this;
    }
    string& operator=(const string<other_type>& other) { return *this = other.c_str(); }

    const T* c_str() const { return array; }
    u32 size() const { return used - 1; }
    bool empty() const { return used <= 1; }
    u32 allocated_size() const { return allocated; }
    T& operator[](u32 index) { return array[index]; }
    const T& operator[](u32 index) const { return array[index]; }
    T lastChar() const { return used > 1 ? array[used - 2] : T(0); }

    // --- growth and editing ---

    string& append(const string& other)
    {
        // Appending to itself: take the counts and buffers before the buffer
        // may move.
        const u32 otherUsed = other.used;
        const T* otherUnits = other.array;
        const u32 start = used - 1;
        const u32 newUsed = start + otherUsed;
        if (newUsed > allocated)
        {
            // Copy from the old buffer before it is released.
            T* oldArray = array;
            T* newArray = alloc.allocateElements(newUsed);
            for (u32 i = 0; i < start; ++i)
                newArray[i] = oldArray[i];
            for (u32 i = 0; i < otherUsed; ++i)
                newArray[start + i] = otherUnits[i];
            release(oldArray);
            array = newArray;
            allocated = newUsed;
        }
        else
        {
            // Backwards: when other is this string (with spare room after a
            // reallocate or a null assignment), every unit is read before the
            // copy overwrites it, the terminator included.
            for (u32 i = otherUsed; i-- > 0;)
                array[start + i] = otherUnits[i];
        }
        used = newUsed;
        return *this;
    }
    string& append(const T* text)
    {
        if (!text || !text[0])
            return *this;
        if (text >= array && text < array + allocated)
            return append(string(text)); // part of our own buffer
        u32 len = 0;
        while (text[len])
            ++len;
        const u32 newUsed = used + len;
        if (newUsed > allocated)
            reallocate(newUsed);
        for (u32 i = 0; i <= len; ++i)
            array[used - 1 + i] = text[i];
        used = newUsed;
        return *this;
    }
    string& append(T unit)
    {
        if (used + 1 > allocated)
            reallocate(used + 1);
        ++used;
        array[used - 2] = unit;
        array[used - 1] = 0;
        return *this;
    }
    // Appends at most `length` units of text (stops early at a terminator).
    string& append(const T* text, u32 length)
    {
        if (!text)
            return *this;
        u32 len = 0;
        while (len < length && text[len])
            ++len;
        return append(string(text, len));
    }

    string& operator+=(const string& other) { return append(other); }
    string& operator+=(const T* text) { return append(text); }
    // A character appends itself, converted as the width conversions convert
    // text; a number would win over it as an int, so numbers have their own
    // call and `+=` refuses them at compile time.
    template <characterType C> string& operator+=(C unit) { return append(unitOf(unit)); }
    template <typename N>
    requires(std::is_arithmetic_v<N> && !characterType<N>) string& operator+=(N) = delete;

    // Appends the decimal text of number, as the constructors write it.
    string& appendNumber(s32 number) { return append(string(number)); }
    string& appendNumber(u32 number) { return append(string(number)); }

    string operator+(const string& other) const
    {
        string result(*this);
        result.append(other);
        return result;
    }
    string operator+(const T* text) const
    {
        string result(*this);
        result.append(text);
        return result;
    }

    // Buffer of exactly n units holding min(used, n) of the old ones; the text
    // stays terminated even when cut.
    void reallocate(u32 n)
    {
        if (n == 0)
            n = 1;
        T* old = array;
        array = alloc.allocateElements(n);
        allocated = n;
        const u32 keep = used < n ? used : n;
        for (u32 i = 0; i < keep; ++i)
            array[i] = old[i];
        release(old);
        if (used > n)
        {
            used = n;
            array[used - 1] = 0;
        }
    }

    void make_lower()
    {
        for (u32 i = 0; i + 1 < used; ++i)
            if (array[i] >= 'A' && array[i] <= 'Z')
                array[i] = static_cast<T>(array[i] - 'A' + 'a');
    }

    string& trim(const string& whitespace = defaultWhitespace())
    {
        const s32 begin = findFirstCharNotInList(whitespace);
        if (begin == -1)
            return *this = string();
        const s32 end = findLastCharNotInList(whitespace);
        return *this = subString(begin, end + 1 - begin);
    }

    // Replaces left to right; inserted text is never searched again.
    string& replaceAll(const string& what, const string& with)
    {
        if (what.size() == 0)
            return *this;
        string result;
        bool changed = false;
        s32 pos = 0;
        for (;;)
        {
            const s32 hit = find(what.c_str(), pos);
            if (hit < 0)
                break;
            changed = true;
            result.append(subString(pos, hit - pos));
            result.append(with);
            pos = hit + static_cast<s32>(what.size());
        }
        if (!changed)
            return *this;
        result.append(subString(pos, static_cast<s32>(size()) - pos));
        return *this = result;
    }

    string subString(s32 begin, s32 length) const
    {
        if (length <= 0 || begin < 0 || static_cast<u32>(begin) >= size())
            return string();
        if (static_cast<u32>(begin) + static_cast<u32>(length) > size())
            length = static_cast<s32>(size()) - begin;
        return string(array + begin, static_cast<u32>(length));
    }

    // --- search and comparison ---

    s32 findFirst(T unit) const { return findNext(unit, 0); }
    s32 findNext(T unit, u32 start) const
    {
        for (u32 i = start; i < used; ++i)
            if (array[i] == unit)
                return static_cast<s32>(i);
        return -1;
    }
    s32 findLast(T unit, s32 start = -1) const
    {
        if (start < 0 || static_cast<u32>(start) > used - 1)
            start = static_cast<s32>(used - 1);
        for (s32 i = start; i >= 0; --i)
            if (array[i] == unit)
                return i;
        return -1;
    }
    s32 findFirstChar(const T* units, u32 count) const
    {
        for (u32 i = 0; i + 1 < used; ++i)
            for (u32 j = 0; j < count; ++j)
                if (array[i] == units[j])
                    return static_cast<s32>(i);
        return -1;
    }

    // A narrow pattern compares its bytes as signed values with wide units,
    // so only ASCII patterns match in a wide string.
    template <typename P> s32 find(const P* pattern, s32 start = 0) const { return findImpl(pattern, start, false); }
    s32 findNoCase(const char* pattern, s32 start = 0) const { return findImpl(pattern, start, true); }

    template <typename P> bool startsWith(const P* text) const
    {
        if (!text)
            return false;
        u32 i = 0;
        for (; text[i]; ++i)
            if (i >= size() || !sameUnit(array[i], text[i], false))
                return false;
        return true;
    }
    bool endsWith(const string& text) const
    {
        if (text.size() > size())
            return false;
        const u32 offset = size() - text.size();
        for (u32 i = 0; i < text.size(); ++i)
            if (array[offset + i] != text.array[i])
                return false;
        return true;
    }

    bool operator==(const string& other) const
    {
        if (used != other.used)
            return false;
        for (u32 i = 0; i < used; ++i)
            if (array[i] != other.array[i])
                return false;
        return true;
    }
    bool operator==(const T* text) const
    {
        if (!text)
            return false;
        u32 i = 0;
        for (; array[i] && text[i]; ++i)
            if (array[i] != text[i])
                return false;
        return !array[i] && !text[i];
    }
    bool operator!=(const string& other) const { return !(*this == other); }
    bool operator!=(const T* text) const { return !(*this == text); }

    bool equalsIgnoreCase(const string& other) const
    {
        if (used != other.used)
            return false;
        for (u32 i = 0; i < used; ++i)
            if (lowerAscii(array[i]) != lowerAscii(other.array[i]))
                return false;
        return true;
    }

    bool operator<(const string& other) const
    {
        for (u32 i = 0; i < used && i < other.used; ++i)
        {
            if (array[i] != other.array[i])
                return unitValue(array[i]) < unitValue(other.array[i]);
        }
        return used < other.used;
    }

    static const string& defaultWhitespace()
    {
        static const string whitespace(" \t\n\r");
        return whitespace;
    }

    template <typename U> static U lowerAscii(U c)
    {
        return (c >= 'A' && c <= 'Z') ? static_cast<U>(c - 'A' + 'a') : c;
    }

private:
    template <typename> friend class string;

    template <characterType C> static T unitOf(C c)
    {
        if constexpr (sizeof(C) == sizeof(T))
            return static_cast<T>(c);
        else if constexpr (std::is_same_v<T, char16_t>)
            return static_cast<char16_t>(static_cast<s16>(static_cast<signed char>(c)));
        else
            return static_cast<char>(static_cast<unsigned char>(c & 0xFF));
    }

    static s32 unitValue(T c)
    {
        if constexpr (std::is_same_v<T, char>)
            return static_cast<s32>(static_cast<unsigned char>(c));
        else
            return static_cast<s32>(c);
    }

    // A narrow unit compared with a wide one is taken as a signed byte.
    template <typename P> static bool sameUnit(T a, P b, bool noCase)
    {
        s32 x = std::is_same_v<T, char> ? static_cast<s32>(static_cast<signed char>(a)) : static_cast<s32>(a);
        s32 y = std::is_same_v<P, char> ? static_cast<s32>(static_cast<signed char>(b)) : static_cast<s32>(b);
        if (noCase)
        {
            x = lowerAscii(x);
            y = lowerAscii(y);
        }
        return x == y;
    }

    template <typename P> s32 findImpl(const P* pattern, s32 start, bool noCase) const
    {
        if (!pattern || !pattern[0])
            return -1;
        u32 len = 0;
        while (pattern[len])
            ++len;
        if (len > size())
            return -1;
        if (start < 0)
            start = 0;
        for (u32 i = static_cast<u32>(start); i + len <= size(); ++i)
        {
            u32 j = 0;
            while (j < len && sameUnit(array[i + j], pattern[j], noCase))
                ++j;
            if (j == len)
                return static_cast<s32>(i);
        }
        return -1;
    }

    s32 findFirstCharNotInList(const string& list) const
    {
        for (u32 i = 0; i + 1 < used; ++i)
            if (list.findFirst(array[i]) < 0 || array[i] == 0)
                return static_cast<s32>(i);
        return -1;
    }
    s32 findLastCharNotInList(const string& list) const
    {
        for (s32 i = static_cast<s32>(used) - 2; i >= 0; --i)
            if (list.findFirst(array[i]) < 0 || array[i] == 0)
                return i;
        return -1;
    }

    // The shared terminator of every empty string that owns no buffer; its
    // capacity counts as 0, so anything written makes a buffer first.
    static inline T emptyText[1] = {};

    void release(T* units)
    {
        if (units != emptyText)
            alloc.deallocate(units);
    }
    void assignEmpty()
    {
        array = emptyText;
        allocated = 0;
        used = 1;
    }
    void assignEmptyNoFree() { assignEmpty(); }
    void makeEmptyKeepBuffer()
    {
        if (!array || array == emptyText)
        {
            assignEmpty();
            return;
        }
        used = 1;
        array[0] = 0;
    }
    // count units, the terminator included.
    void copyFrom(const T* units, u32 count)
    {
        if (count <= 1)
        {
            assignEmpty();
            return;
        }
        array = alloc.allocateElements(count);
        allocated = used = count;
        for (u32 i = 0; i < count; ++i)
            array[i] = units[i];
    }
    void assignFresh(const T* text)
    {
        if (!text)
        {
            assignEmpty();
            return;
        }
        u32 len = 0;
        while (text[len])
            ++len;
        copyFrom(text, len + 1);
    }
    void assignConverted(const other_type* text)
    {
        if (!text)
        {
            assignEmpty();
            return;
        }
        u32 len = 0;
        while (text[len])
            ++len;
        if (len == 0)
        {
            assignEmpty();
            return;
        }
        array = alloc.allocateElements(len + 1);
        allocated = used = len + 1;
        for (u32 i = 0; i <= len; ++i)
        {
            if constexpr (std::is_same_v<T, char16_t>)
                array[i] = static_cast<char16_t>(static_cast<s16>(static_cast<signed char>(text[i])));
            else
                array[i] = static_cast<char>(static_cast<unsigned char>(text[i] & 0xFF));
        }
    }

    struct NumberText
    {
        char text[400];
        u32 length;
    };
    static NumberText numberText(s64 number)
    {
        NumberText t{};
        auto result = std::to_chars(t.text, t.text + sizeof(t.text) - 1, number);
        t.length = static_cast<u32>(result.ptr - t.text);
        return t;
    }
    static NumberText fixedText(double number)
    {
        NumberText t{};
        auto result = std::to_chars(t.text, t.text + sizeof(t.text) - 1, number, std::chars_format::fixed, 6);
        t.length = result.ec == std::errc() ? static_cast<u32>(result.ptr - t.text) : 0;
        return t;
    }
    void assignNumberText(const NumberText& t)
    {
        array = alloc.allocateElements(t.length + 1);
        allocated = used = t.length + 1;
        for (u32 i = 0; i < t.length; ++i)
            array[i] = static_cast<T>(t.text[i]);
        array[t.length] = 0;
    }

    T* array = nullptr;
    u32 allocated = 0;
    u32 used = 0;
    [[no_unique_address]] kemAllocator<T> alloc;
};

using stringc = string<char>;
using stringw = string<char16_t>;

template <typename T> string<T> operator+(const T* left, const string<T>& right)
{
    string<T> result(left);
    result.append(right);
    return result;
}
} // namespace kem::core
