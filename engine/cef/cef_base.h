/*
 * Intrusive reference counting for engine objects. An interface derives from CefBaseRefCounted,
 * and an implementation gets its counter and its AddRef and Release from IMPLEMENT_REFCOUNTING.
 * CefRefPtr adds and drops references around a raw pointer. Because the count lives inside the
 * object, every CefRefPtr copy and every raw hand-off shares one count, and the Release that takes
 * the count from one to zero deletes the object.
 */
#pragma once

// Reference counting of the browser engine's objects. Objects are created with new, held
// by CefRefPtr and delete themselves when the last reference goes. Interfaces derive
// virtually from CefBaseRefCounted; an implementing class adds IMPLEMENT_REFCOUNTING once.

#include <atomic>

class CefBaseRefCounted
{
public:
    virtual void AddRef() const = 0;
    // True when this call released the last reference (the object is gone).
    virtual bool Release() const = 0;
    virtual bool HasOneRef() const = 0;
    virtual bool HasAtLeastOneRef() const = 0;

protected:
    // Protected, so an object is destroyed through Release rather than by deleting an interface
    // pointer.
    virtual ~CefBaseRefCounted() = default;
};

// The thread-safe count behind IMPLEMENT_REFCOUNTING.
class CefRefCount
{
public:
    // Relaxed ordering is enough for adding, because the caller already holds a reference and the
    // object cannot go away meanwhile.
    void AddRef() const { m_count.fetch_add(1, std::memory_order_relaxed); }
    // acq_rel makes the other holders' earlier writes visible to the thread that sees the count
    // fall from 1 and then deletes the object.
    bool Release() const { return m_count.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    bool HasOneRef() const { return m_count.load(std::memory_order_acquire) == 1; }
    bool HasAtLeastOneRef() const { return m_count.load(std::memory_order_acquire) >= 1; }

private:
    // Starts at zero; the first CefRefPtr that takes the new object brings the count to one.
    mutable std::atomic<int> m_count{0};
};

// The static_cast deletes through the class named here. The macro ends on the private counter
// field, so each use needs a trailing semicolon.
#define IMPLEMENT_REFCOUNTING(ClassName)                                   \
public:                                                                    \
    void AddRef() const override { ref_count_.AddRef(); }                  \
    bool Release() const override                                          \
    {                                                                      \
        if (ref_count_.Release()) {                                        \
            delete static_cast<const ClassName*>(this);                    \
            return true;                                                   \
        }                                                                  \
        return false;                                                      \
    }                                                                      \
    bool HasOneRef() const override { return ref_count_.HasOneRef(); }     \
    bool HasAtLeastOneRef() const override { return ref_count_.HasAtLeastOneRef(); } \
                                                                           \
private:                                                                   \
    CefRefCount ref_count_

// A counted reference; null by default.
template <class T>
class CefRefPtr
{
public:
    CefRefPtr() = default;
    CefRefPtr(std::nullptr_t) {}
    // Taking a raw pointer always adds a reference, so one new object handed to two separate
    // CefRefPtrs has a count of two.
    CefRefPtr(T* object) : m_ptr(object) { retain(); }
    CefRefPtr(const CefRefPtr& other) : m_ptr(other.m_ptr) { retain(); }
    // A move hands the reference over without touching the count and leaves the source null.
    CefRefPtr(CefRefPtr&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    template <class U>
    CefRefPtr(const CefRefPtr<U>& other) : m_ptr(other.get()) { retain(); }
    ~CefRefPtr() { drop(); }

    CefRefPtr& operator=(const CefRefPtr& other) { return assign(other.m_ptr); }
    CefRefPtr& operator=(T* object) { return assign(object); }
    CefRefPtr& operator=(CefRefPtr&& other) noexcept
    {
        if (this != &other) {
            drop();
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
        }
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    // The implicit conversion lets a CefRefPtr be passed where a raw pointer is expected and be
    // tested in an if condition.
    operator T*() const { return m_ptr; }

private:
    void retain()
    {
        if (m_ptr)
            m_ptr->AddRef();
    }
    void drop()
    {
        if (m_ptr)
            m_ptr->Release();
        m_ptr = nullptr;
    }
    CefRefPtr& assign(T* object)
    {
        // The new reference is added before the old one is dropped, so assigning an object to
        // itself goes 1 to 2 and back to 1 and never deletes it midway.
        if (object)
            object->AddRef();
        drop();
        m_ptr = object;
        return *this;
    }

    T* m_ptr = nullptr;
};
