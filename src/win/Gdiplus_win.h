#pragma once
// GDI+ and its C++ classes. Their headers use min and max unqualified, which windows.h
// does not define in this build (NOMINMAX): the standard ones are lent to them.
#include <windows.h>
#include <objidl.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
} // namespace Gdiplus
#include <gdiplus.h>
