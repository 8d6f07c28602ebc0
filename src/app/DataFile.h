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
    // The file existed and was not empty but did not read cleanly.
    bool unreadable = false;
    // Where the unreadable file was copied; empty when the copy failed, in which case
    // the document has no file name, so nothing can overwrite the original.
    std::filesystem::path safetyCopy;
};

LoadedData LoadDataFile(const std::filesystem::path& dataFile);

// The Greek message that tells the user about an unreadable data file.
std::string UnreadableDataFileMessage(const LoadedData& loaded,
                                      const std::filesystem::path& dataFile);

enum class SaveResult { Saved, NotSound, WriteFailed };
// Verify, then Save to the document's own file.
SaveResult SaveDataFile(XmlDocument& document);

inline constexpr const char* kNotSavedMessage =
    "Οι αλλαγές ΔΕΝ αποθηκεύτηκαν; υπήρξε πρόβλημα στην εσωτερική δομή του προγράμματος!";
// Shown when the file could not be written (disk full, folder read-only...).
std::string WriteFailedMessage(const std::filesystem::path& dataFile);

} // namespace tesvo
