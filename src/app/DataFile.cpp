#include "app/DataFile.h"

#include <exception>
#include <fstream>
#include <system_error>

#include "base/Files.h"
#include "xml/Xml.h"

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

std::filesystem::path MakeSafetyCopy(const std::filesystem::path& dataFile,
                                     std::string_view bytes) {
    const std::filesystem::path copy = FreeSafetyCopyName(dataFile);
    if (copy.empty() || !WriteFileAtomically(copy, bytes))
        return {};
    return copy;
}

// The program never writes a zero byte (or a zero unit in UTF-16): a file that holds
// one was damaged, and the reader would stop there and lose the rest.
bool HoldsAZero(std::string_view bytes) {
    const bool utf16 = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                       static_cast<unsigned char>(bytes[1]) == 0xFE;
    if (!utf16)
        return bytes.find('\0') != std::string_view::npos;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return true;
    }
    return false;
}

bool LoadedCleanly(const XmlDocument& document) {
    return document.GetStatus() == XmlDocument::Clean && document.GetRoot() != nullptr;
}

// A document of the program's own defaults that can never be saved anywhere.
std::unique_ptr<XmlDocument> DocumentWithoutFile() {
    return std::make_unique<XmlDocument>(std::string_view(), XmlDocument::FromText);
}

} // namespace

void SeedDataFile(const std::filesystem::path& dataFile, const std::filesystem::path& seedFile) {
    if (CanOpenForReading(dataFile))
        return;
    std::error_code ignored;
    std::filesystem::copy_file(seedFile, dataFile, std::filesystem::copy_options::none, ignored);
}

LoadedData LoadDataFile(const std::filesystem::path& dataFile) {
    RemoveStaleSaveFiles(dataFile);
    RemoveStaleSaveFiles(BackupOf(dataFile));
    LoadedData loaded;
    std::error_code error;
    const bool missing = !std::filesystem::exists(dataFile, error) && !error;
    std::optional<std::string> bytes;
    if (!missing)
        bytes = ReadFileBytes(dataFile);
    if (!missing && !bytes) {
        // There is a file, but it cannot be read (locked, no permission, offline): the
        // program runs without it and never writes over it.
        loaded.notOpened = true;
        loaded.problem = ReadFailureReason(dataFile);
        loaded.document = DocumentWithoutFile();
        return loaded;
    }
    const std::string_view content = bytes ? std::string_view(*bytes) : std::string_view();
    loaded.document =
        std::make_unique<XmlDocument>(FileBytesToText(std::string(content)), XmlDocument::FromText);
    XmlDocument& document = *loaded.document;
    document.SetFileName(dataFile);
    // An empty file is a new data file, not a damaged one.
    if (!content.empty() && (!LoadedCleanly(document) || HoldsAZero(content))) {
        loaded.unreadable = true;
        loaded.safetyCopy = MakeSafetyCopy(dataFile, content);
        // Without a copy the original must not be replaced by what little was read;
        // with one, later saves go to the data file again.
        if (loaded.safetyCopy.empty())
            document.SetFileName({});
    }
    if (!document.GetRoot())
        document.SetRoot(std::make_unique<XmlElement>(nullptr, "<root>"));
    return loaded;
}

std::string DataFileProblem(const LoadedData& loaded) {
    if (loaded.notOpened)
        return loaded.problem.empty() ? "δεν ανοίγει" : loaded.problem;
    if (loaded.unreadable && loaded.safetyCopy.empty())
        return "δεν διαβάστηκε σωστά και δεν φυλάχθηκε αντίγραφό του";
    return {};
}

std::string UnreadableDataFileMessage(const LoadedData& loaded,
                                      const std::filesystem::path& dataFile) {
    if (loaded.notOpened) {
        std::string text = "Το αρχείο δεδομένων\r\n" + PathToUtf8(dataFile) +
                           "\r\nυπάρχει αλλά δεν ήταν δυνατό να ανοιχτεί";
        if (!loaded.problem.empty())
            text += ":\r\n" + loaded.problem;
        text += "\r\n\r\nΤο πρόγραμμα ξεκινά χωρίς τα στοιχεία του και ΔΕΝ θα αποθηκεύσει "
                "τίποτα πάνω του, ούτε στην έξοδο. Κλείστε το πρόγραμμα, φροντίστε να μπορεί να "
                "ανοιχτεί το αρχείο (π.χ. κλείστε το άλλο πρόγραμμα που το κρατά) και ξεκινήστε "
                "το ξανά.";
        return text;
    }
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

std::filesystem::path BackupOf(const std::filesystem::path& dataFile) {
    std::filesystem::path backup = dataFile;
    backup += ".bak";
    return backup;
}

SaveResult SaveDataFile(XmlDocument& document) {
    if (!document.Verify())
        return SaveResult::NotSound;
    if (!document.HasFileName() || document.FileName().empty())
        return SaveResult::NoFileName;
    try {
        const std::filesystem::path& file = document.FileName();
        return WriteFileAtomically(file, document.SaveToString(), BackupOf(file))
                   ? SaveResult::Saved
                   : SaveResult::WriteFailed;
    } catch (const std::exception&) {
        return SaveResult::WriteFailed; // out of memory: the file stays as it was
    }
}

std::string NotSavedOverUnreadFileMessage(const std::filesystem::path& dataFile,
                                          const std::string& problem) {
    std::string text = "Οι αλλαγές ΔΕΝ αποθηκεύτηκαν: το αρχείο δεδομένων\r\n" +
                       PathToUtf8(dataFile) +
                       "\r\nδεν ήταν δυνατό να διαβαστεί κατά την εκκίνηση";
    if (!problem.empty())
        text += " (" + problem + ")";
    text += ", γι' αυτό το πρόγραμμα δεν γράφει πάνω του.\r\n\r\nΚλείστε το πρόγραμμα, "
            "φροντίστε να μπορεί να διαβαστεί το αρχείο και ξεκινήστε το ξανά.";
    return text;
}

std::string WriteFailedMessage(const std::filesystem::path& dataFile) {
    return "Οι αλλαγές ΔΕΝ αποθηκεύτηκαν: δεν ήταν δυνατή η εγγραφή του αρχείου\r\n" +
           PathToUtf8(dataFile) + "\r\n\r\nΤο αρχείο έμεινε όπως ήταν πριν.";
}

} // namespace tesvo
