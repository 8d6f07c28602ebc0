#pragma once
// Helpers shared by the XML tests.
#include <string>

#include "xml/Xml.h"

namespace tesvo::test {

// One element and its subtree in the writer's form.
std::string Written(const XmlElement& element);
// Depth of the deepest element under (and including) `element`; the element itself is 0.
unsigned TreeDepth(const XmlElement& element);
// Number of elements in the subtree, the element included.
size_t ElementCount(const XmlElement& element);

} // namespace tesvo::test
