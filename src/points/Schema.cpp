#include "points/Schema.h"

namespace tesvo {

XmlElement* ChildAt(const XmlElement* parent, size_t index) {
    return parent ? parent->Child(index) : nullptr;
}

std::string ReadText(const XmlElement* element, std::string_view name) {
    if (!element)
        return {};
    // Looking an attribute up never changes the element; only creation does.
    const XmlAttribute* attribute = const_cast<XmlElement*>(element)->FindAttribute(name);
    return attribute ? attribute->GetValue() : std::string();
}

int32_t ReadIntCreating(XmlElement* element, std::string_view name) {
    return element->FindAttribute(name, true)->GetInt();
}

void WriteText(XmlElement* element, std::string_view name, std::string_view text) {
    element->FindAttribute(name, true)->SetValue(text);
}

} // namespace tesvo
