#pragma once
// Giving a file, or a whole directory of files, new contents so that no failure loses the old
// ones. Used by Save, the recovery file and the converter.
//
// A file stays the same file: its mode, owner, group, extended attributes (ACLs among them) and
// every hard link to it are kept, and a symbolic link is written through (the link stays a link,
// and the kernel follows it, so its protections in sticky directories hold). The new bytes go to
// a temporary file beside the file the kernel reached, which takes the old file's place by rename
// when it can carry all of the above; otherwise the old file is rewritten in place, in an order
// that leaves, at every step, the old contents or the new ones followed by the end-of-text mark
// (Ctrl+Z, 0x1A) that DOS text readers stop at; a failure half way puts the old bytes back.
//
// A directory is written all or nothing: its files are made in a fresh directory beside it, made
// durable once at the end, and that directory takes the old one's place by one rename. The old
// one is removed only once the new one is in place.
//
// While the bytes go out the signals that end the program (SIGTERM, SIGINT, SIGHUP) wait, so no
// temporary outlives the write, and a size limit is a write error (EFBIG), never SIGXFSZ. A
// temporary is named ".yarvo-tmp-PID-..." after its writer; one that a killed writer left is
// removed by a later write in the same directory once it is an hour old (base/safe_temp.h says
// exactly what is taken for one).
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum SafeResult {
  SAFE_DONE,
  SAFE_CANNOT_OPEN,   // the file cannot be written (or created there); errno says why
  SAFE_NOT_REGULAR,   // something other than an ordinary file (or directory) has that name
  SAFE_EXISTS,        // the file is there and was not to be replaced
  SAFE_WRITE_FAILED,  // the new contents did not all reach the disk; the old file is as it was
  SAFE_NOT_OURS,      // a directory to be replaced holds something else (errno ELOOP: a link)
  SAFE_PLANTED_LINK,  // the directory named is a link of another user in a shared (sticky,
                      // world-writable) directory, which is never followed
};

// Writes bytes as the file path. replace: an existing file may be replaced; else it must not
// exist. Anything but SAFE_DONE leaves the file as it was and nothing beside it, with errno
// saying why.
SafeResult safe_write_file(const char* path, std::string_view bytes, bool replace);

struct SafeDirFile {
  std::string name;   // a plain name, no "/"
  std::string bytes;
  bool keep = false;      // instead of bytes: the old directory's file of that name, the same
                          // file (linked again; copied with its times where no link can be made)
  bool like_old = false;  // the bytes with the mode, owner and attributes of the old directory's
                          // file of that name
};
// Writes files as the whole directory dir. Without replace, dir must not exist or be empty; with
// it, an existing dir may hold only ordinary files whose names part_of takes (none when it is
// empty), and nothing else; *culprit then names what stood in the way (dir itself, or the first
// such entry by name). A link named as dir is followed, unless it is one of another user in a
// shared directory (SAFE_PLANTED_LINK), as the kernel's fs.protected_symlinks has it. Anything
// but SAFE_DONE leaves dir as it was and nothing beside it, with errno saying why.
using SafePartOf = std::function<bool(const char* name)>;
// Whether path is a link that the directory write never follows (fs.protected_symlinks' rule: a
// link in a sticky directory that others may write, owned neither by this user nor by that
// directory's owner; each link of a chain judged where it stands).
bool safe_planted_link(std::string path);
SafeResult safe_write_dir(const char* dir, const std::vector<SafeDirFile>& files, bool replace,
                          const SafePartOf& part_of, std::string* culprit);

// The same file by file, for more files than are held at once: safe_dir_begin finds and checks
// dir and makes the fresh directory beside it, safe_dir_add writes one file into that, and
// safe_dir_end puts it in place (done) or takes it away (not done) and ends the stream. A refusal
// or failure is kept and given again by each later step, so a caller may go on adding and look
// at the end alone; the culprit is named as safe_write_dir names it, *culprit written until the
// end. The ending signals wait from safe_dir_begin to safe_dir_end.
struct SafeDirStream;
SafeDirStream* safe_dir_begin(const char* dir, bool replace, const SafePartOf& part_of, std::string* culprit);
SafeResult safe_dir_add(SafeDirStream* s, const SafeDirFile& file);
SafeResult safe_dir_end(SafeDirStream* s, bool done);
