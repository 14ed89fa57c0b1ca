#pragma once
// What the fault-injection tables share: the facts of a file to compare before and after, a
// child process that runs a piece of the test as another user or under a file-size limit, an
// unprivileged user made for the tests, a small file system that fills up, the loop over a table
// of faults, and the loop over the signals that end a writer.
#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/run.h"

// What must survive a save: the bytes, mode, owner, group, links and extended attributes of a
// name (through a symbolic link, which must stay a link).
struct FileFacts {
  bool exists = false;
  bool is_link = false;  // the name itself is a symbolic link
  std::string bytes;
  mode_t mode = 0;  // file type and permission bits
  uid_t uid = 0;
  gid_t gid = 0;
  nlink_t nlink = 0;
  ino_t ino = 0;
  std::string xattrs;  // every extended attribute (the ACLs among them), "name=value" a line, sorted
};
FileFacts file_facts(const std::string& path);
// "" when they agree in all but the bytes (and the file, when same_file is false); else what differs.
std::string facts_differ(const FileFacts& before, const FileFacts& after, bool same_file);

// Gives path an ACL that lets user nobody write and the attribute user.yarvo, where the file
// system takes them (setfacl from Debian's acl; nothing where it takes none).
void give_acl_and_attribute(const std::string& path);

struct TestUser {
  uid_t uid;
  gid_t gid;
};
// The unprivileged user "yarvo-test" (made with useradd when missing); none unless running as
// root. *why says why there is none.
std::optional<TestUser> test_user(std::string* why);

// How a child runs: as the test user, under a file-size limit (0: none).
struct ChildSetting {
  std::optional<TestUser> user;
  rlim_t size_limit = 0;
};
// Runs body in a child process as set; returns what body returned (a list of problems, "" when
// none), or a line saying how the child ended otherwise.
std::string in_child(const ChildSetting& setting, const std::function<std::string()>& body);

// A tmpfs of a few KiB mounted on dir for as long as it lives (root only); filled up to
// leave_bytes by a file named FILLER.
struct SmallFs {
  std::string dir;
  bool mounted = false;
  SmallFs(const std::string& dir, long size_kib);
  ~SmallFs();
  void fill(long leave_bytes);
};

// The four ways a write runs out of room: a full disk (a tmpfs of fs_kib mounted on root(),
// filled to leave_bytes once arrange has run; only as root) and a size limit, each for a new
// target and for a replace of an old one. root() gives the directory of the case (made fresh or
// emptied); arrange(full, replace) puts what the case needs there and check(full, replace) writes
// and judges. A full disk that cannot be mounted skips the test once the other cases have run.
void expect_out_of_room_cases(const char* replace_label, const std::function<std::string()>& root,
                              long fs_kib, long leave_bytes,
                              const std::function<void(bool full, bool replace)>& arrange,
                              const std::function<void(bool full, bool replace)>& check);

// --- The fault tables ---------------------------------------------------------------------------

enum FaultWho { ROOT, OTHER_USER };

// The target as a row arranges it in dir (as root); the user the row then runs as.
struct Arranged {
  std::string dir;
  TestUser user;
  std::string target;     // the file name in dir that the row writes ("OLD.VEK")
  std::string old_bytes;  // what an old target holds
};

// The targets the tables share, each arranged in a.dir as a.target holding a.old_bytes: a plain
// file; hard-linked as OTHER with the target's extension; of the test user (mode 640) in a
// read-only directory; of root, writable through the user's group, in the user's directory; of
// the user, read-only (444), write-only (200) or its own (604), in the user's directory; a
// symbolic link to real/<target in lower case>; a FIFO; with an ACL and an extended attribute.
void arrange_plain(const Arranged& a);
void arrange_hard_linked(const Arranged& a);
void arrange_user_file_read_only_dir(const Arranged& a);
void arrange_root_file_group_writable(const Arranged& a);
void arrange_user_file_read_only(const Arranged& a);
void arrange_user_file_write_only(const Arranged& a);
void arrange_user_file_own_dir(const Arranged& a);
void arrange_symbolic_link(const Arranged& a);
void arrange_fifo(const Arranged& a);
void arrange_with_acl(const Arranged& a);

// One row of a fault table: how the target is arranged and written, and what must hold after.
struct FaultRow {
  const char* name;
  void (*arrange)(const Arranged& a);
  FaultWho who;
  rlim_t size_limit;       // > 0: writes past it fail in the child
  long small_fs_kib;       // > 0: dir is a full tmpfs of that size
  bool replaced;           // the target then holds the new bytes
  bool same_file;          // the target is written in place (same inode)
  const char* other_name;  // a second name for the same file ("" none)
};

// Where a table runs and what its writer says.
struct FaultTable {
  std::string target;     // the file name in dir that every row writes
  std::string old_bytes;  // what the arrangers put there
  std::string new_bytes;  // what the target holds once replaced
  // An empty directory for the next row; its name.
  std::function<std::string()> fresh_dir;
  // Runs in the child (as the row's user, under its limit) and writes the target in dir; what it
  // says, compared with said(row).
  std::function<std::string(std::size_t row, const std::string& dir)> write;
  std::function<std::string(std::size_t row)> said;
};

// Each row arranged in a fresh directory and written in a child process; then the target's
// bytes, mode, owner, group and links (and inode when same_file) are what the row expects, the
// other name is the same file, and the directory holds what it held before. Rows that need root
// (another user, a small tmpfs) are skipped with the reason when not running as root.
void expect_fault_rows(std::span<const FaultRow> rows, const FaultTable& table);

// A writer ended by SIGTERM, SIGINT and SIGHUP at a different point of each run.
struct SignalRuns {
  int runs;
  std::string target;  // the file name in the directory that the writer writes
  std::string old_bytes, new_bytes;
  std::vector<std::string> entries;  // what the directory holds afterwards, sorted
  bool status_tells_the_signal;      // the writer ends with 128 + the signal
  // A directory with the old target; its name.
  std::function<std::string()> arrange;
  std::function<Started(const std::string& dir)> start;
  // Waits until the point of the run-th signal.
  std::function<void(const std::string& dir, int run)> wait;
};
// After each signal the target is the old bytes or the new ones, whole, with its mode, owner,
// group and links, and the directory holds the entries and nothing else.
void expect_signals_leave_a_whole_file(const SignalRuns& s);
