#pragma once
// The Windows side of the data file's claim (see InstanceClaim.h).
#include <windows.h>

#include <filesystem>
#include <string>

namespace tesvo {

class InstanceClaim {
public:
    enum class Outcome {
        Claimed,         // this program holds the data file now
        HeldHere,        // another run on this computer holds it
        HeldElsewhere,   // a run on another computer holds it
        Undecided        // the system refused: go on as if alone
    };

    explicit InstanceClaim(const std::filesystem::path& dataFile);
    ~InstanceClaim(); // releases the claim
    InstanceClaim(const InstanceClaim&) = delete;
    InstanceClaim& operator=(const InstanceClaim&) = delete;

    Outcome Result() const { return outcome_; }
    // For HeldHere: brings the holder's main window to the front (restored when
    // minimised), waiting a little for a holder that is still starting.
    void ShowHolder() const;
    // For HeldElsewhere: the other computer's name.
    const std::string& HolderComputer() const { return holderComputer_; }

private:
    void ReadHolder(const std::filesystem::path& lockFile);

    HANDLE lock_ = INVALID_HANDLE_VALUE;
    Outcome outcome_ = Outcome::Undecided;
    DWORD holderProcess_ = 0;
    std::string holderComputer_;
};

} // namespace tesvo
