// Values moved into and out of a QVariant. QVariant's own constructors and
// accessors copy, which costs a reference-count round trip for every text or
// byte value a table read hands on.
#pragma once

#include <QVariant>
#include <type_traits>
#include <utility>

namespace rt {

// A variant holding `value`, moved in.
template <class T>
QVariant movedIn(T&& value) {
  using V = std::decay_t<T>;
  QVariant v{QMetaType::fromType<V>()};
  *static_cast<V*>(v.data()) = std::forward<T>(value);
  return v;
}

// The value of a variant known to hold a T, moved out (the variant keeps an
// empty T).
template <class T>
T movedOut(QVariant& v) {
  return std::move(*static_cast<T*>(v.data()));
}

}  // namespace rt
