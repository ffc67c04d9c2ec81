// Binds a member function of a component to a button's click list or a value event, as a
// run-time listener that holds the component by a checked handle: once the component is
// destroyed the listener does nothing.
//
//   Ui::Bind(loginButton.onClick, login, &Login::OnLoginClicked);
#pragma once
#include "engine/core/Messages.h"
#include "engine/core/Ref.h"
#include "engine/ui/ValueEvent.h"

namespace Engine::Ui {

template <typename T>
int Bind(CallbackList& list, T& target, void (T::*method)()) {
    Ref<T> ref(&target);
    return list.AddListener([ref, method] {
        if (T* t = ref.Get()) (t->*method)();
    });
}

template <typename T, typename V>
int Bind(ValueEvent<V>& event, T& target, void (T::*method)(const V&)) {
    Ref<T> ref(&target);
    return event.AddListener([ref, method](const V& v) {
        if (T* t = ref.Get()) (t->*method)(v);
    });
}

}  // namespace Engine::Ui
