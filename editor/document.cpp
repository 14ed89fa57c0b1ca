/*
 * Keeps the open document's record and ties its disk path to its name.
 */
#include "editor/document.h"

Document doc;

void doc_reset() { doc = Document(); }

void doc_remember(const std::string& name, const std::string& path) {
  doc.disk_name = name;
  doc.disk_path = path;
}

const std::string& doc_disk_path() {
  // Static, because a reference to it is returned.
  static const std::string none;
  return doc.name == doc.disk_name ? doc.disk_path : none;
}
