#pragma once
// Windows-path file system. Every path here is an ANSI Windows path
// (drive letter, backslashes, names compared without regard to case); the
// drive map of host.h turns it into a host path. Failures are reported as
// the corresponding Windows calls report them: false, -1, or an exception
// where the caller expects one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// <windows.h> makes DeleteFile a macro for DeleteFileW; fs::DeleteFile is
// ours.
#ifdef DeleteFile
#undef DeleteFile
#endif

namespace wux {

// Attribute bits of files and folders.
constexpr int32_t faReadOnly = 0x01;
constexpr int32_t faHidden = 0x02;
constexpr int32_t faSysFile = 0x04;
constexpr int32_t faVolumeID = 0x08;
constexpr int32_t faDirectory = 0x10;
constexpr int32_t faArchive = 0x20;
constexpr int32_t faAnyFile = 0x3F;

struct SearchRec {
  std::string name;  // ANSI file name, no folder
  // False when the code page cannot hold the host's name: characters it
  // lacks read as '?', and the name finds nothing when it is looked up.
  bool exact = true;
  int32_t attr = 0;
  int64_t size = 0;
  int32_t time = 0;  // local DOS date (high word) and time (low word)
};

namespace fs {

// Absolute Windows form of a path: relative names are taken against the
// current folder, "." and ".." are resolved without leaving the drive root,
// both separators are accepted, doubled separators collapse.
std::string ExpandFileName(const std::string& path);
// A full Windows path as this host's file system takes it, for comparing
// paths by the files they name. Windows drops the dots and spaces at the end
// of every name ("Programs." opens "Programs"), so on Windows they are
// dropped here too; other hosts take names as they are.
std::string SystemPathForm(const std::string& path);
// The host path a Windows path stands for (existing components matched
// without regard to case), or nothing when its drive is not mapped.
std::optional<std::string> TryHostPath(const std::string& path);
// As TryHostPath, raising EPathError for an unmapped drive.
std::string HostPath(const std::string& path);
// The Windows path of a host path (the drive whose folder holds it).
std::string WindowsPathOf(const std::string& hostPath);
// Why the drive of a Windows path cannot be used here, with what to do
// about it ("drive D: is not mapped ..."); empty when it can.
std::string DriveProblem(const std::string& path);

// While an object of this class lives, a folder at or under its folder is
// read once: its names are kept, keyed by their upper-cased form, and kept
// in step with the files and folders this process creates, removes and
// renames there. A name is then looked up there without asking the host,
// and paths under the folder start from it instead of from the drive root.
// For runs that fill folders no other program changes meanwhile (extracting
// a set, installing it), where every new file would otherwise read its whole
// folder again.
class FolderListingScope {
public:
  explicit FolderListingScope(const std::string& folder);
  ~FolderListingScope();
  FolderListingScope(const FolderListingScope&) = delete;
  FolderListingScope& operator=(const FolderListingScope&) = delete;

private:
  std::string root_;
};
// For the platform's own changes to folders: hostPath now exists; hostPath
// is gone; or anything may have changed.
void NoteCreated(const std::string& hostPath);
void NoteRemoved(const std::string& hostPath);
void NoteChanged();

bool FileExists(const std::string& path);  // an existing file (not a folder)
bool DirectoryExists(const std::string& path);
int64_t FileSize(const std::string& path);  // -1 when missing
bool CreateDir(const std::string& path);
bool RemoveDir(const std::string& path);
bool DeleteFile(const std::string& path);
// Deletes the files directly in a folder that DeleteFile would delete (no
// folders, no read-only files), in one pass over the folder; returns how
// many went.
int DeleteFilesIn(const std::string& folder);
bool RenameFile(const std::string& from, const std::string& to);
// What tells one state of a file from another: its size and times, and
// which file it is where the host says. Two equal stamps of a path mean
// the same contents unless something rewrote it within the resolution of
// the host's clock, keeping its size.
struct FileStamp {
  int64_t size = 0;
  int64_t modified = 0;
  int64_t changed = 0;
  uint64_t identity = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of an existing file (not a folder); nothing when there is none.
std::optional<FileStamp> StampOf(const std::string& path);

// Replaces the contents of a file in place from byte `offset` on with
// bytes, creating it when it is not there; the file then ends after them.
// The file stays the same file: its mode, owner and hard links are kept,
// and a symbolic link is written through to its target. Room for the new
// length is reserved before anything is written, so a full disk leaves the
// old contents whole. Returns the stamp of the file as written; nothing,
// with nothing changed, for a read-only file, a folder, a file another
// stream holds, no room, or a file shorter than offset.
std::optional<FileStamp> RewriteFile(const std::string& path, std::string_view bytes, int64_t offset = 0);
// Creates the folder and its missing parents; false when it cannot. An
// empty path raises EInOutError "Unable to create directory".
bool ForceDirectories(const std::string& path);
// Why ForceDirectories(path) fails, for a message: the host folder that
// cannot be made and the system's reason ("the host folder
// /home/anna/prefix/drive_c/windows cannot be created: Permission denied"),
// or that the drive is not mapped. Empty when the folder can be made after
// all (then it is made).
std::string FolderCreationProblem(const std::string& path);

// Attribute bits, or -1 when the path does not exist. Read-only is the
// missing write bit; hidden, system and archive are kept in the
// user.DOSATTRIB extended attribute where the file system has them.
int32_t FileGetAttr(const std::string& path);
bool FileSetAttr(const std::string& path, int32_t attr);

// Folder search: the entries of the pattern's folder whose names match its
// last component ("*" and "?", "*.*" for all) and whose hidden, system,
// volume and folder bits are all within attrMask. Folders other than a
// drive root also list "." and "..", as on Windows.
std::vector<SearchRec> FindFiles(const std::string& pattern, int32_t attrMask);
bool MatchesMask(const std::string& name, const std::string& mask);

std::string GetCurrentDir();  // no trailing backslash except at a root
bool SetCurrentDir(const std::string& path);
// The letters of the drives there are, upper-case, in order.
std::vector<char> DriveLetters();
// Free bytes on drive 0 (current), 1 (A:), 2 (B:) ...; -1 when unknown.
int64_t DiskFree(int drive);

// The Windows folder. Reading it changes nothing (PrepareHostFolders in
// shell_folders.h makes the folders a run installs into).
std::string WindowsDirectory();

// Local DOS date and time <-> host time.
int32_t DosDateTimeFromUnix(int64_t seconds);
int64_t UnixFromDosDateTime(int32_t dosDateTime);

}  // namespace fs
}  // namespace wux
