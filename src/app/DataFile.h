#pragma once
// The data file "tesvo.xml": seeding on the first run, loading with a safety copy
// of a file that does not read cleanly, and saving.
#include <filesystem>
#include <memory>
#include <string>

#include "xml/Xml.h"

namespace tesvo {

inline constexpr const char* kDataFileName = "tesvo.xml";

// Copies the seed file over the data file path when no data file can be opened.
// A failed copy is not an error: the program then starts with no teachers.
void SeedDataFile(const std::filesystem::path& dataFile, const std::filesystem::path& seedFile);

struct LoadedData {
    std::unique_ptr<XmlDocument> document; // always has a root
    // The file exists but could not be opened or read at all (locked by another
    // program, no permission, an offline placeholder): the document is empty and has no
    // file name, so nothing can overwrite the file; `problem` is the system's reason.
    bool notOpened = false;
    std::string problem;
    // The file was read but did not read cleanly (damaged, cut short, text the program
    // never writes).
    bool unreadable = false;
    // Where the unreadable file was copied; empty when the copy failed, in which case
    // the document has no file name, so nothing can overwrite the original.
    std::filesystem::path safetyCopy;
};

// Reads the data file once. Stale temporary files of an interrupted save are removed
// first.
LoadedData LoadDataFile(const std::filesystem::path& dataFile);
// Why saves must not touch the data file after this load (for the save messages);
// empty when saving works as usual.
std::string DataFileProblem(const LoadedData& loaded);

// The Greek message that tells the user about a data file that could not be opened or
// did not read cleanly.
std::string UnreadableDataFileMessage(const LoadedData& loaded,
                                      const std::filesystem::path& dataFile);

// What a save of the data file did.
enum class SaveResult {
    Saved,      // written; the file it replaced is kept as "tesvo.xml.bak"
    NotSound,   // Verify refused the tree; nothing written
    NoFileName, // the file could not be read at start, so it is not written over
    WriteFailed // the file could not be written; it is as it was
};
// Verify, then write the document to its own file, keeping the replaced file as the
// backup "<data file>.bak".
SaveResult SaveDataFile(XmlDocument& document);
// The backup a save keeps beside the data file.
std::filesystem::path BackupOf(const std::filesystem::path& dataFile);

inline constexpr const char* kNotSavedMessage =
    "Οι αλλαγές ΔΕΝ αποθηκεύτηκαν; υπήρξε πρόβλημα στην εσωτερική δομή του προγράμματος!";
// Shown when the file could not be written (disk full, folder read-only...).
std::string WriteFailedMessage(const std::filesystem::path& dataFile);
// Shown when a save is refused because the data file could not be read at start;
// `problem` says why it could not be read.
std::string NotSavedOverUnreadFileMessage(const std::filesystem::path& dataFile,
                                          const std::string& problem);

} // namespace tesvo
