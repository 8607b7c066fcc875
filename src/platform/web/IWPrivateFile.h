#pragma once
// Files and folders that only the portal's user may read: people's payslips and uploaded documents pass through them.
#include <cstddef>
#include <string>
#include <string_view>

// A new file under a folder, with a random name and the given extension, readable and writable by its owner alone
// (0600). It is created exclusively and never through a link, so nothing placed there beforehand is written into.
// The file is removed when the object goes, unless Keep() hands it over to whoever holds its path.
class TIWPrivateFile
{
public:
    // Throws EBaseException when the file cannot be created.
    TIWPrivateFile(const std::string& folder, std::string_view extension);
    ~TIWPrivateFile();
    TIWPrivateFile(const TIWPrivateFile&) = delete;
    TIWPrivateFile& operator=(const TIWPrivateFile&) = delete;

    const std::string& Path() const { return fPath; }
    // Appends to the file; throws EBaseException on failure.
    void Write(const char* data, size_t size);
    void Close();
    void Keep() { fKeep = true; }

private:
    std::string fPath;
    int fDescriptor = -1;
    bool fKeep = false;
};

// Creates the folder (0700) when missing, then checks that it is a real folder (not a link) owned by the portal's user
// and closed to everyone else; throws EBaseException saying what is wrong otherwise.
void EnsurePrivateFolder(const std::string& folder);

// A new folder of the portal's user alone under the system's temporary folder, its name starting with prefix and
// naming the process that made it and that process's installation (see SetPrivateFolderInstallation).
std::string NewPrivateTempFolder(const std::string& prefix);

// The installation (its configuration file's path) of the process, written in the note of each temporary folder it
// makes from then on.
void SetPrivateFolderInstallation(const std::string& installation);
// Removes the temporary folders that processes of this installation left and that no longer run: a process that ends
// cleanly removes its own (uploads being received, the session cache), one that dies (kill -9, a crash) cannot. The
// folders of another installation, of another user or of a process still running are left. Answers how many went.
size_t RemoveFoldersOfDeadProcesses();
