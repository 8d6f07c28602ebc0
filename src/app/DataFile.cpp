#include "app/DataFile.h"

#include <fstream>
#include <system_error>

#include "base/Files.h"

namespace tesvo {
namespace {

bool CanOpenForReading(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return static_cast<bool>(in);
}

// "tesvo-unreadable-1.xml", "-2"... beside the data file: never overwrites an older copy.
std::filesystem::path FreeSafetyCopyName(const std::filesystem::path& dataFile) {
    const std::filesystem::path folder = dataFile.parent_path();
    const std::string stem = PathToUtf8(dataFile.stem());
    for (unsigned n = 1;; ++n) {
        const auto candidate =
            folder / PathFromUtf8(stem + "-unreadable-" + std::to_string(n) + ".xml");
        std::error_code error;
        if (!std::filesystem::exists(candidate, error) && !error)
            return candidate;
        if (error || n > 100000)
            return {};
    }
}

std::filesystem::path MakeSafetyCopy(const std::filesystem::path& dataFile) {
    const auto bytes = ReadFileBytes(dataFile);
    if (!bytes)
        return {};
    const std::filesystem::path copy = FreeSafetyCopyName(dataFile);
    if (copy.empty() || !WriteFileAtomically(copy, *bytes))
        return {};
    return copy;
}

bool LoadedCleanly(const XmlDocument& document) {
    return document.GetStatus() == XmlDocument::Clean && document.GetRoot() != nullptr;
}

} // namespace

void SeedDataFile(const std::filesystem::path& dataFile, const std::filesystem::path& seedFile) {
    if (CanOpenForReading(dataFile))
        return;
    std::error_code ignored;
    std::filesystem::copy_file(seedFile, dataFile, std::filesystem::copy_options::none, ignored);
}

LoadedData LoadDataFile(const std::filesystem::path& dataFile) {
    LoadedData loaded;
    loaded.document = std::make_unique<XmlDocument>(dataFile);
    XmlDocument& document = *loaded.document;

    std::error_code error;
    const auto size = std::filesystem::file_size(dataFile, error);
    const bool hasContent = !error && size > 0;
    if (hasContent && !LoadedCleanly(document)) {
        loaded.unreadable = true;
        loaded.safetyCopy = MakeSafetyCopy(dataFile);
        if (loaded.safetyCopy.empty()) {
            // Without a copy the original must not be replaced by what little was read.
            document.SetFileName({});
        } else {
            // The original is safe in its copy: later saves go to the data file again.
            document.SetFileName(dataFile);
        }
    }
    if (!document.GetRoot())
        document.SetRoot(std::make_unique<XmlElement>(nullptr, "<root>"));
    return loaded;
}

std::string UnreadableDataFileMessage(const LoadedData& loaded,
                                      const std::filesystem::path& dataFile) {
    std::string text = "Το αρχείο δεδομένων\r\n" + PathToUtf8(dataFile) +
                       "\r\nδεν διαβάστηκε σωστά (είναι κατεστραμμένο ή ελλιπές).\r\n\r\n";
    if (!loaded.safetyCopy.empty()) {
        text += "Ένα αντίγραφο του αρχείου όπως ήταν φυλάχθηκε στο\r\n" +
                PathToUtf8(loaded.safetyCopy) +
                "\r\n\r\nΤο πρόγραμμα δείχνει ό,τι μπόρεσε να διαβάσει.";
    } else {
        text += "Δεν ήταν δυνατό να φυλαχθεί αντίγραφό του, γι' αυτό το πρόγραμμα ΔΕΝ θα "
                "αποθηκεύσει αλλαγές πάνω του.";
    }
    return text;
}

SaveResult SaveDataFile(XmlDocument& document) {
    if (!document.Verify())
        return SaveResult::NotSound;
    return document.Save() == 1 ? SaveResult::Saved : SaveResult::WriteFailed;
}

std::string WriteFailedMessage(const std::filesystem::path& dataFile) {
    return "Οι αλλαγές ΔΕΝ αποθηκεύτηκαν: δεν ήταν δυνατή η εγγραφή του αρχείου\r\n" +
           PathToUtf8(dataFile) + "\r\n\r\nΤο αρχείο έμεινε όπως ήταν πριν.";
}

} // namespace tesvo
