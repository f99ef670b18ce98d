#pragma once
// Shows the widgets below its object only inside the object's rectangle (a scroll view's viewport):
// what lies outside is cut away when drawn and takes no pointer. Masks inside masks cut to both.
#include "platform/core/Component.h"

namespace af {

class RectMask2D : public Component {};

}  // namespace af
