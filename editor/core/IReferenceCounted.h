#pragma once

#include "core/kemTypes.h"

namespace kem
{
// Intrusive reference count shared by engine objects, images and model elements.
// An object starts with one reference owned by its creator; the last drop()
// deletes it. Not thread-safe: everything lives on the GUI thread.
class IReferenceCounted
{
public:
    IReferenceCounted() = default;
    IReferenceCounted(const IReferenceCounted&) = delete;
    IReferenceCounted& operator=(const IReferenceCounted&) = delete;
    virtual ~IReferenceCounted() = default;

    void grab() const { ++ReferenceCounter; }

    // Answers true when this call destroyed the object.
    bool drop() const
    {
        if (--ReferenceCounter == 0)
        {
            delete this;
            return true;
        }
        return false;
    }

    s32 getReferenceCount() const { return ReferenceCounter; }
    const char* getDebugName() const { return DebugName; }

protected:
    void setDebugName(const char* newName) { DebugName = newName; }

private:
    mutable s32 ReferenceCounter = 1;
    const char* DebugName = nullptr;
};

// Holds one counted reference and drops it when it goes out of scope.
template <class T> class RefPtr
{
public:
    RefPtr() = default;
    // Takes over a reference the caller already owns (a factory's result).
    static RefPtr adopt(T* p)
    {
        RefPtr r;
        r.Ptr = p;
        return r;
    }
    // Shares an object: grabs a reference of its own.
    static RefPtr share(T* p)
    {
        if (p)
            p->grab();
        return adopt(p);
    }
    RefPtr(const RefPtr& other) : Ptr(other.Ptr)
    {
        if (Ptr)
            Ptr->grab();
    }
    RefPtr(RefPtr&& other) noexcept : Ptr(other.Ptr) { other.Ptr = nullptr; }
    RefPtr& operator=(RefPtr other) noexcept
    {
        T* old = Ptr;
        Ptr = other.Ptr;
        other.Ptr = old;
        return *this;
    }
    ~RefPtr() { reset(); }

    void reset()
    {
        if (Ptr)
            Ptr->drop();
        Ptr = nullptr;
    }
    // Gives the reference back to the caller without dropping it.
    T* release()
    {
        T* p = Ptr;
        Ptr = nullptr;
        return p;
    }
    T* get() const { return Ptr; }
    T* operator->() const { return Ptr; }
    T& operator*() const { return *Ptr; }
    explicit operator bool() const { return Ptr != nullptr; }

private:
    T* Ptr = nullptr;
};
} // namespace kem
