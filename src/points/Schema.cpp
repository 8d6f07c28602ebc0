/*
 * Thin accessors over the XML elements: ChildAt and ReadText only look, while ReadIntCreating and
 * WriteText pass true to FindAttribute and so append a missing attribute before using it.
 */
#include "points/Schema.h"

namespace tesvo {

XmlElement* ChildAt(const XmlElement* parent, size_t index) {
    return parent ? parent->Child(index) : nullptr;
}

std::string ReadText(const XmlElement* element, std::string_view name) {
    return AttributeValue(element, name);
}

int32_t ReadIntCreating(XmlElement* element, std::string_view name) {
    return element->FindAttribute(name, true)->GetInt();
}

void WriteText(XmlElement* element, std::string_view name, std::string_view text) {
    element->FindAttribute(name, true)->SetValue(text);
}

} // namespace tesvo
