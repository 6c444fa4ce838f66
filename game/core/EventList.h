#pragma once
// One event of the bus: an ordered list of handlers, each an object plus one of its methods.
//
//   TheEventManager::OnGameWin.add(this, &MainCode_Gameplay::HandleGameWin);
//   TheEventManager::OnGameWin.remove(this, &MainCode_Gameplay::HandleGameWin);
//
// A post walks the list it started with, so handlers that subscribe or unsubscribe during a post
// only affect the next post: a change made while a post holds the list copies it first, any other
// change edits it in place (pooled arrows subscribe and unsubscribe all the time).
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class... Args>
class EventList {
  public:
    // Appends a registration; the same handler added twice is called twice.
    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, C*, Args...>
    void add(C* object, Method method) { writable().push_back(Registration::make(object, method)); }

    // Removes the most recent registration of this object and method; does nothing when none.
    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    void remove(C* object, Method method) {
        const Key key = Key::make(object, method);
        const List& list = *current();
        auto found =
            std::find_if(list.rbegin(), list.rend(), [&](const Registration& r) { return r.key == key; });
        if (found == list.rend()) return;
        const auto index = std::distance(found, list.rend()) - 1;
        List& edited = writable();
        edited.erase(edited.begin() + index);
    }

    // Calls every handler of the list as it stands now, in subscription order.
    void post(Args... args) const {
        const std::shared_ptr<const List> snapshot = current();
        for (const Registration& r : *snapshot) r.call(args...);
    }

    std::size_t count() const { return current()->size(); }
    void clear() { _list.reset(); }

  private:
    // Identity of a registration: the object's address and the method pointer's bits, tagged with
    // the method pointer's type (member pointers of different classes cannot be compared directly).
    struct Key {
        const void* object = nullptr;
        const void* type = nullptr;
        std::array<unsigned char, 32> bits{};

        template <class C, class Method>
        static Key make(C* object, Method method) {
            static_assert(sizeof(Method) <= sizeof(bits), "unusual member pointer size");
            Key key;
            // The most-derived address, so a base-class `this` and a derived-class `this` match.
            if constexpr (std::is_polymorphic_v<C>) {
                key.object = dynamic_cast<const void*>(object);
            } else {
                key.object = static_cast<const void*>(object);
            }
            key.type = &typeTag<Method>;
            std::memcpy(key.bits.data(), &method, sizeof(Method));
            return key;
        }
        bool operator==(const Key&) const = default;
    };

    struct Registration {
        Key key;
        std::function<void(Args...)> call;

        template <class C, class Method>
        static Registration make(C* object, Method method) {
            return {Key::make(object, method),
                    [object, method](Args... args) { (object->*method)(args...); }};
        }
    };

    using List = std::vector<Registration>;

    template <class T>
    static inline char typeTag = 0;  // writable, so no two tags are ever merged

    std::shared_ptr<const List> current() const {
        static const std::shared_ptr<const List> empty = std::make_shared<const List>();
        return _list ? std::shared_ptr<const List>(_list) : empty;
    }

    // The list to change: a copy while a post still walks the current one.
    List& writable() {
        if (!_list)
            _list = std::make_shared<List>();
        else if (_list.use_count() > 1)
            _list = std::make_shared<List>(*_list);
        return *_list;
    }

    std::shared_ptr<List> _list;
};
