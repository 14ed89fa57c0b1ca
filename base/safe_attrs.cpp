#include "base/safe_attrs.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The names of fd's extended attributes; false when they cannot be listed (none where the file
// system has none).
bool xattr_names(int fd, std::vector<std::string>* names) {
  names->clear();
  std::string list;
  for (int tries = 0; tries < 10; tries++) {
    ssize_t size = flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    list.assign(static_cast<size_t>(size), '\0');
    size = flistxattr(fd, list.data(), list.size());
    if (size >= 0) {
      list.resize(static_cast<size_t>(size));
      for (size_t at = 0; at < list.size(); at += std::strlen(list.c_str() + at) + 1)
        if (list[at]) names->push_back(list.c_str() + at);
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

bool xattr_value(int fd, const std::string& name, std::string* value) {
  for (int tries = 0; tries < 10; tries++) {
    ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value->assign(static_cast<size_t>(size), '\0');
    size = fgetxattr(fd, name.c_str(), value->data(), value->size());
    if (size >= 0) {
      value->resize(static_cast<size_t>(size));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

// to_fd gets exactly from_fd's extended attributes: those it got on its own (a directory's
// default ACL, say) go.
bool carry_xattrs(int from_fd, int to_fd) {
  std::vector<std::string> from, to;
  if (!xattr_names(from_fd, &from) || !xattr_names(to_fd, &to)) return false;
  for (const std::string& name : to) {
    bool kept = false;
    for (const std::string& f : from) kept = kept || f == name;
    if (!kept && fremovexattr(to_fd, name.c_str()) != 0) return false;
  }
  std::string value;
  for (const std::string& name : from)
    if (!xattr_value(from_fd, name, &value) || fsetxattr(to_fd, name.c_str(), value.data(), value.size(), 0) != 0)
      return false;
  return true;
}

}  // namespace

bool safe_carry(int from_fd, const struct stat& old, int to_fd) {
  if (fchown(to_fd, old.st_uid, old.st_gid) != 0) {
    struct stat now;
    if (fstat(to_fd, &now) != 0 || now.st_uid != old.st_uid || now.st_gid != old.st_gid) return false;
  }
  // The attributes after the owner (a change of owner drops some), the mode after the ACL (which
  // sets the group bits from its mask, as the old file's are).
  if (!carry_xattrs(from_fd, to_fd) || fchmod(to_fd, old.st_mode & 07777) != 0) return false;
  struct stat now;
  return fstat(to_fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
         (now.st_mode & 07777) == (old.st_mode & 07777);
}
