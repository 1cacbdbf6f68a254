// A counted holder of a RefCounted object: each RefCountedPtr adds one to the count and its
// release may delete the object. Built on boost::intrusive_ptr, which the binding library also
// understands, so a node handed to a script is held by the same count as the program's holders.
#pragma once

#include <boost/smart_ptr/intrusive_ptr.hpp>

#include "Framework/RefCounted.h"

inline void intrusive_ptr_add_ref(RefCounted* object) { object->AddRef(); }

inline void intrusive_ptr_release(RefCounted* object) { ReleaseRef(object); }

template <class T>
using RefCountedPtr = boost::intrusive_ptr<T>;
