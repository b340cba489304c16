#pragma once

#include <new>
#include <type_traits>
#include <utility>

namespace base {

// Holds a T that is made once and never destroyed: the home of an object that lives for the whole
// process and may still be used while the process exits (by another static object's destructor,
// an exit handler or a thread that outlives main). Function-local:
//
//     Registry& Registry::shared()
//     {
//         static base::NoDestructor<Registry> registry;
//         return *registry;
//     }
//
// Construction is the usual thread-safe first-use of a function-local static; the holder itself
// is trivially destructible, so nothing is queued to run at exit and T's destructor never runs.
// Not copyable, not movable.
template <typename T> class NoDestructor {
public:
    // Makes the value from `args` as T(args...) would. A braced list names its type:
    // `NoDestructor<std::vector<std::string>> names(std::vector<std::string> { "Food", "Rent" })`.
    template <typename... Args> explicit NoDestructor(Args&&... args) { new (storage_) T(std::forward<Args>(args)...); }

    NoDestructor(const NoDestructor&) = delete;
    NoDestructor& operator=(const NoDestructor&) = delete;
    ~NoDestructor() = default;

    T& operator*() { return *get(); }
    const T& operator*() const { return *get(); }
    T* operator->() { return get(); }
    const T* operator->() const { return get(); }
    T* get() { return std::launder(reinterpret_cast<T*>(storage_)); }
    const T* get() const { return std::launder(reinterpret_cast<const T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

} // namespace base
