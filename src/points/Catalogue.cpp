/*
 * Finds the school catalogue: LoadCatalogue first tries the replacement file in the data folder,
 * which must pass IsCatalogue, and only then parses the built-in bytes. A replacement that is
 * missing, not a regular file or not a catalogue falls through to the built-in list without any
 * report, and no built-in bytes then means nullptr.
 */
#include "points/Catalogue.h"

#include <string>
#include <system_error>

#include "base/Files.h"

namespace tesvo {

namespace {

std::unique_ptr<XmlDocument> LoadReplacement(const std::filesystem::path& dataFolder) {
    if (dataFolder.empty())
        return nullptr;
    const std::filesystem::path file = dataFolder / PathFromUtf8(kCatalogueFileName);
    std::error_code error;
    // The error_code overload keeps an unreadable folder from throwing; such a folder simply
    // counts as having no replacement.
    if (!std::filesystem::is_regular_file(file, error))
        return nullptr;
    // The document's own file reading also accepts files saved as UTF-16.
    auto document = std::make_unique<XmlDocument>(file);
    if (!IsCatalogue(*document))
        return nullptr;
    return document;
}

} // namespace

std::unique_ptr<XmlDocument> ParseCatalogue(std::string_view bytes) {
    return std::make_unique<XmlDocument>(bytes, XmlDocument::FromText);
}

bool IsCatalogue(const XmlDocument& document) {
    const XmlElement* root = document.GetRoot();
    if (!root)
        return false;
    for (const XmlElement* child : root->Children())
        if (child->GetName() == kPrefectureElement)
            return true;
    return false;
}

std::unique_ptr<XmlDocument> LoadCatalogue(const std::filesystem::path& dataFolder,
                                           std::optional<std::string_view> builtIn) {
    if (auto replacement = LoadReplacement(dataFolder))
        return replacement;
    if (!builtIn)
        return nullptr;
    return ParseCatalogue(*builtIn);
}

} // namespace tesvo
