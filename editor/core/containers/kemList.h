/*
 * Keeps elements in separately allocated nodes chained both ways, with the two ends and a running
 * count stored beside them, so adding at either end and asking the size need no walk. First and
 * Last are null together when the list is empty, and code that links or unlinks a node has to keep
 * both ends and Size in step. Iterators wrap a bare node pointer and use null as the end, so a
 * walk runs from begin until the pointer is null.
 */
#pragma once

#include "core/kemTypes.h"

namespace kem::core
{
// Doubly linked list; an iterator is a node pointer and stays valid until its
// node is erased.
template <typename T> class list
{
    struct SKListNode
    {
        explicit SKListNode(const T& e) : Element(e) {}
        SKListNode* Next = nullptr;
        SKListNode* Prev = nullptr;
        T Element;
    };

public:
    class Iterator
    {
    public:
        Iterator() = default;
        Iterator& operator++()
        {
            Current = Current->Next;
            return *this;
        }
        Iterator& operator--()
        {
            Current = Current->Prev;
            return *this;
        }
        bool operator==(const Iterator& other) const { return Current == other.Current; }
        bool operator!=(const Iterator& other) const { return Current != other.Current; }
        T& operator*() const { return Current->Element; }
        T* operator->() const { return &Current->Element; }
        // Tells only end from not-end; a copy of an iterator whose node was erased still answers
        // true.
        bool isValid() const { return Current != nullptr; }

    private:
        explicit Iterator(SKListNode* node) : Current(node) {}
        SKListNode* Current = nullptr;
        friend class list<T>;
    };

    list() = default;
    list(const list& other) { *this = other; }
    list& operator=(const list& other)
    {
        // Without this test the clear below would delete the very nodes about to be copied.
        if (&other == this)
            return *this;
        clear();
        for (SKListNode* node = other.First; node; node = node->Next)
            push_back(node->Element);
        return *this;
    }
    ~list() { clear(); }

    u32 size() const { return Size; }
    bool empty() const { return First == nullptr; }

    // Exchanges the elements of the two lists; no node is made or freed.
    void swap(list& other)
    {
        // Iterators hold nodes, not lists, so after the exchange they walk the list their node
        // went to.
        SKListNode* first = First;
        SKListNode* last = Last;
        const u32 size = Size;
        First = other.First;
        Last = other.Last;
        Size = other.Size;
        other.First = first;
        other.Last = last;
        other.Size = size;
    }

    void clear()
    {
        while (First)
        {
            // The link has to be read before the node that holds it is freed.
            SKListNode* next = First->Next;
            delete First;
            First = next;
        }
        Last = nullptr;
        Size = 0;
    }

    void push_back(const T& element)
    {
        auto* node = new SKListNode(element);
        ++Size;
        if (!First)
            First = node;
        // In an empty list Last is still null here, so the first node gets no predecessor and
        // becomes both ends.
        node->Prev = Last;
        if (Last)
            Last->Next = node;
        Last = node;
    }

    void push_front(const T& element)
    {
        auto* node = new SKListNode(element);
        ++Size;
        if (!First)
        {
            Last = node;
            First = node;
            return;
        }
        node->Next = First;
        First->Prev = node;
        First = node;
    }

    // Inserts before `it`; an end iterator appends.
    void insert_before(const Iterator& it, const T& element)
    {
        if (!it.Current || it.Current == First)
        {
            if (!it.Current)
                push_back(element);
            else
                push_front(element);
            return;
        }
        auto* node = new SKListNode(element);
        node->Next = it.Current;
        node->Prev = it.Current->Prev;
        // The predecessor is reached through the old Prev, so this must come before the next line
        // overwrites it. It exists because the first node was handled above.
        it.Current->Prev->Next = node;
        it.Current->Prev = node;
        ++Size;
    }

    // `it` must point at a node of this list, not at the end. It is set to null, and the following
    // position is returned for loops that go on after erasing.
    Iterator erase(Iterator& it)
    {
        SKListNode* node = it.Current;
        Iterator next(node->Next);
        if (node == First)
            First = node->Next;
        if (node == Last)
            Last = node->Prev;
        if (node->Next)
            node->Next->Prev = node->Prev;
        if (node->Prev)
            node->Prev->Next = node->Next;
        delete node;
        it.Current = nullptr;
        --Size;
        return next;
    }

    bool contains(const T& element) const
    {
        for (SKListNode* node = First; node; node = node->Next)
            if (node->Element == element)
                return true;
        return false;
    }

    Iterator begin() const { return Iterator(First); }
    // Null cannot be stepped back from, so backward walks start at getLast; stepping back from the
    // first node gives null, which equals this.
    Iterator end() const { return Iterator(nullptr); }
    Iterator getLast() const { return Iterator(Last); }

private:
    SKListNode* First = nullptr;
    SKListNode* Last = nullptr;
    u32 Size = 0;
};
} // namespace kem::core
