#pragma once

#include <cstring>
#include <functional>

namespace Kraxwerke {

namespace detail {

// A bound member operation: the object, a stub that knows the class, and the
// member pointer's bytes. The bytes sit in a zero-filled buffer so that two
// delegates can be compared byte by byte, which lets them live in ordered sets.
template <typename Stub>
class DelegateBase {
public:
    static constexpr std::size_t kMethodBytes = 32;

    bool operator<(const DelegateBase& other) const
    {
        if (mObject != other.mObject)
            return std::less<const void*>()(mObject, other.mObject);
        return std::memcmp(mMethod, other.mMethod, kMethodBytes) < 0;
    }

    bool operator==(const DelegateBase& other) const
    {
        return mObject == other.mObject && std::memcmp(mMethod, other.mMethod, kMethodBytes) == 0;
    }

protected:
    template <typename Method>
    void bind(void* object, Method method, Stub stub)
    {
        static_assert(sizeof(Method) <= kMethodBytes, "member pointer does not fit the delegate");
        mObject = object;
        mStub = stub;
        std::memcpy(mMethod, &method, sizeof(Method));
    }

    template <typename Method>
    static Method restore(const unsigned char* bytes)
    {
        Method method{};
        std::memcpy(&method, bytes, sizeof(Method));
        return method;
    }

    void* mObject = nullptr;
    Stub mStub = nullptr;
    unsigned char mMethod[kMethodBytes] = {};
};

} // namespace detail

template <typename A1, typename A2, typename R>
class Delegate2 : public detail::DelegateBase<R (*)(void*, const unsigned char*, A1, A2)> {
    using Stub = R (*)(void*, const unsigned char*, A1, A2);
    using Base = detail::DelegateBase<Stub>;

public:
    template <typename T>
    Delegate2(T* object, R (T::*method)(A1, A2))
    {
        this->bind(object, method, &call<T>);
    }

    R operator()(A1 a1, A2 a2) const { return this->mStub(this->mObject, this->mMethod, a1, a2); }

private:
    template <typename T>
    static R call(void* object, const unsigned char* bytes, A1 a1, A2 a2)
    {
        auto method = Base::template restore<R (T::*)(A1, A2)>(bytes);
        // g++ 12 at -O2 loses track of the object through the member pointer
        // rebuilt from bytes and warns that it may be uninitialised; it is not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
        return (static_cast<T*>(object)->*method)(a1, a2);
#pragma GCC diagnostic pop
    }
};

template <typename A1, typename A2, typename A3, typename R>
class Delegate3 : public detail::DelegateBase<R (*)(void*, const unsigned char*, A1, A2, A3)> {
    using Stub = R (*)(void*, const unsigned char*, A1, A2, A3);
    using Base = detail::DelegateBase<Stub>;

public:
    template <typename T>
    Delegate3(T* object, R (T::*method)(A1, A2, A3))
    {
        this->bind(object, method, &call<T>);
    }

    R operator()(A1 a1, A2 a2, A3 a3) const { return this->mStub(this->mObject, this->mMethod, a1, a2, a3); }

private:
    template <typename T>
    static R call(void* object, const unsigned char* bytes, A1 a1, A2 a2, A3 a3)
    {
        auto method = Base::template restore<R (T::*)(A1, A2, A3)>(bytes);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized" // as in Delegate2
        return (static_cast<T*>(object)->*method)(a1, a2, a3);
#pragma GCC diagnostic pop
    }
};

} // namespace Kraxwerke
