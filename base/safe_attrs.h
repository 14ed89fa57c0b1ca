#pragma once
// What a file or directory that takes another's place must carry to be the same to its users:
// owner, group, permission bits and every extended attribute (the ACLs are two of them).
#include <sys/stat.h>

// Gives to_fd the owner, group and mode of old and the extended attributes of from_fd (and no
// others). false when any of it cannot be given, or reading them fails.
bool safe_carry(int from_fd, const struct stat& old, int to_fd);
