#pragma once
// The one way the runtime runs a handler. An error that escapes it (a
// DataError, or any other std::exception) never reaches Qt's event loop, which
// cannot carry one: it is written to standard error and told in a box through
// the program's Dialogs, and the program goes on.
#include <QObject>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace deskset::forms {

// Runs `step` for the control or screen `context` (its program shows the
// box); false when an error stopped it.
bool runStep(const QObject* context, const std::function<void()>& step);

namespace detail {

template <class F, class Tuple, std::size_t... I>
constexpr bool invocableWithFirst(std::index_sequence<I...>) {
  return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}

// Calls f with as many of the signal's arguments, from the first, as it takes.
template <std::size_t N, class F, class Tuple>
void callWithFirst(F& f, Tuple& args) {
  if constexpr (invocableWithFirst<F, Tuple>(std::make_index_sequence<N>{})) {
    [&]<std::size_t... I>(std::index_sequence<I...>) { std::invoke(f, std::get<I>(args)...); }(
        std::make_index_sequence<N>{});
  } else {
    static_assert(N > 0, "the handler takes arguments that the signal does not give");
    if constexpr (N > 0) callWithFirst<N - 1>(f, args);
  }
}

}  // namespace detail

// QObject::connect, with the handler run through runStep. `handler` is a
// member function of `receiver` or any callable; it may take fewer of the
// signal's arguments than the signal gives, as with connect.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectStep(const Sender* sender, Signal signal, Receiver* receiver, Handler handler) {
  auto call = [receiver, handler] {
    if constexpr (std::is_member_function_pointer_v<Handler>)
      return std::bind_front(handler, receiver);
    else
      return handler;
  }();
  return QObject::connect(sender, signal, receiver, [receiver, call](auto&&... args) mutable {
    auto all = std::forward_as_tuple(args...);
    runStep(receiver, [&] { detail::callWithFirst<sizeof...(args)>(call, all); });
  });
}

}  // namespace deskset::forms
