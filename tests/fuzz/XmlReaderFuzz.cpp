// Feeds arbitrary bytes to the XML reader as a document text, then exercises what it
// built: unescaped reads, a duplicate, the writer, and a second read of the output.
#include <cstddef>
#include <cstdint>
#include <string>

#include "xml/Xml.h"

namespace {

void Touch(const tesvo::XmlElement& element, unsigned depth) {
    (void)element.GetName();
    for (const tesvo::XmlAttribute* attribute : element.Attributes())
        (void)attribute->GetValue(), (void)attribute->GetInt();
    for (size_t i = 0; i < element.TextCount(); ++i)
        (void)element.Text(i)->GetText();
    for (const tesvo::XmlElement* child : element.Children())
        Touch(*child, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tesvo::XmlDocument document(text, tesvo::XmlDocument::FromText);
    if (tesvo::XmlElement* root = document.GetRoot()) {
        Touch(*root, 0);
        const auto copy = root->Duplicate();
        std::string original, duplicate;
        tesvo::WriteElement(original, *root, 0);
        tesvo::WriteElement(duplicate, *copy, 0);
        if (original != duplicate)
            __builtin_trap(); // a duplicate must write the same bytes
        (void)document.Verify();
    }
    const std::string written = document.SaveToString();
    tesvo::XmlDocument reread(written, tesvo::XmlDocument::FromText);
    (void)reread.SaveToString();
    // Escaping must be undone exactly by unescaping for text without numeric references.
    if (text.find("&#") == std::string::npos && tesvo::Unescape(tesvo::Escape(text)) != text)
        __builtin_trap();
    return 0;
}
