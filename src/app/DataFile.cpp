#include "app/DataFile.h"

#include <exception>
#include <fstream>
#include <system_error>

#include "base/Files.h"
#include "xml/Xml.h"

namespace tesvo {
namespace {

// A stream that opened is good, so this is true exactly when the file could be opened for reading.
// SeedDataFile uses it so that a readable data file is never replaced by the seed.
bool CanOpenForReading(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return static_cast<bool>(in);
}

// "tesvo-unreadable-1.xml", "-2"... beside the data file: never overwrites an older copy.
std::filesystem::path FreeSafetyCopyName(const std::filesystem::path& dataFile) {
    const std::filesystem::path folder = dataFile.parent_path();
    const std::string stem = PathToUtf8(dataFile.stem());
    // Tries 1, 2, 3… and returns the first name that does not exist: with "tesvo-unreadable-1.xml"
    // present, "tesvo.xml" gets "-2". An error while checking, or more than 100000 tries, gives an
    // empty path, meaning no copy.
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
    // Empty stands for every failure, so callers only test for an empty path.
    if (copy.empty() || !WriteFileAtomically(copy, bytes))
        return {};
    return copy;
}

// A document of the program's own defaults that can never be saved anywhere.
std::unique_ptr<XmlDocument> DocumentWithoutFile() {
    return std::make_unique<XmlDocument>(std::string_view(), XmlDocument::FromText);
}

} // namespace

void SeedDataFile(const std::filesystem::path& dataFile, const std::filesystem::path& seedFile) {
    // Copying is skipped whenever the data file opens. copy_options::none also refuses to replace
    // a file that exists but cannot be opened, and that error is ignored.
    if (CanOpenForReading(dataFile))
        return;
    std::error_code ignored;
    std::filesystem::copy_file(seedFile, dataFile, std::filesystem::copy_options::none, ignored);
}

LoadedData LoadDataFile(const std::filesystem::path& dataFile) {
    // Both the data file and its backup may have leftovers from a save that was cut short, and
    // they go before anything is read.
    RemoveStaleSaveFiles(dataFile);
    RemoveStaleSaveFiles(BackupOf(dataFile));
    LoadedData loaded;
    std::error_code error;
    // A file counts as missing only when exists answers false without error. An error while
    // checking sends the file to the read below, where it can end up as not opened.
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
    // A missing file is parsed from empty content and still gets the data file's name below, so
    // the first save creates it.
    const std::string_view content = bytes ? std::string_view(*bytes) : std::string_view();
    LoadedDocument read = DocumentFromFileBytes(content);
    loaded.document = std::move(read.document);
    XmlDocument& document = *loaded.document;
    // The name is set before the clean check. Both a clean read and an unreadable read with a
    // safety copy then save to the data file.
    document.SetFileName(dataFile);
    if (!read.clean) {
        loaded.unreadable = true;
        loaded.safetyCopy = MakeSafetyCopy(dataFile, content);
        // Without a copy the original must not be replaced by what little was read;
        // with one, later saves go to the data file again.
        if (loaded.safetyCopy.empty())
            document.SetFileName({});
    }
    return loaded;
}

std::string DataFileProblem(const LoadedData& loaded) {
    // Not opened takes precedence. The generic phrase stands in when the system gave no reason.
    if (loaded.notOpened)
        return loaded.problem.empty() ? "δεν ανοίγει" : loaded.problem;
    // An unreadable file that was copied returns empty, because saving to the data file works as
    // usual then.
    if (loaded.unreadable && loaded.safetyCopy.empty())
        return "δεν διαβάστηκε σωστά και δεν φυλάχθηκε αντίγραφό του";
    return {};
}

std::string UnreadableDataFileMessage(const LoadedData& loaded,
                                      const std::filesystem::path& dataFile) {
    // A file that never opened gets one message. One that opened but read badly gets the other,
    // which differs by whether a safety copy exists.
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
    // The suffix is appended to the whole name rather than replacing the extension: "tesvo.xml"
    // becomes "tesvo.xml.bak".
    std::filesystem::path backup = dataFile;
    backup += ".bak";
    return backup;
}

SaveResult SaveDataFile(XmlDocument& document) {
    // Verify comes first, so a broken tree is reported as NotSound even for a document without a
    // file name.
    if (!document.Verify())
        return SaveResult::NotSound;
    if (!document.HasFileName() || document.FileName().empty())
        return SaveResult::NoFileName;
    try {
        const std::filesystem::path& file = document.FileName();
        // Building the text can throw, which is why the whole write sits inside the try.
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
    // The system's reason is added in parentheses only when there is one.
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
