// A sheet taken back into the glyph directory it shows: each place's cell compared with its
// pattern file, and only the patterns whose dots in the cell changed written again. Everything
// is read and checked before anything is written, and the directory is then written whole (its
// other files linked into the new one as they are), so that it holds the old patterns or the new
// ones, whatever happens half way.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "converter/formats.h"
#include "converter/output.h"
#include "converter/sheet.h"

namespace {

// The pattern with the cell's dots in its top-left corner; 1 when that changes a dot.
bool sheet_merge(const Image& old, const Image& cell, Image* now) {
  img_init(now, std::max(old.width, cell.width), std::max(old.height, cell.height));
  bool differs = false;
  for (int y = 0; y < now->height; y++)
    for (int x = 0; x < now->width; x++) {
      const uint8_t was = x < old.width && y < old.height ? img_dot(old, x, y) : 0;
      const uint8_t dot = x < cell.width && y < cell.height ? img_dot(cell, x, y) : was;
      differs |= dot != was;
      img_set(now, x, y, dot);
    }
  return differs;
}

// Whether dir holds the font the sheet was made from: the same name (the font's own, else the
// directory's) and the same glyph files. A sheet of an earlier version names no font: its places
// must then be all the directory's glyph files. A directory that is no font says why.
int sheet_same_font(const SheetLayout& layout, const std::string& dir, const ImageLimits& limits, ConvError* error) {
  Font font;
  struct stat st;
  const bool facts = lstat((dir + "/" + FONT_FACTS_FILE).c_str(), &st) == 0;
  if (!font_dir_scan(dir, limits, facts ? 0 : layout.cell_width, facts ? 0 : layout.cell_height, &font, error)) return 0;
  const std::string files = sheet_fingerprint(sheet_glyph_files(font));
  if (layout.font.empty()) {
    if (files == sheet_fingerprint(layout.places)) return 1;
    return conv_fail(error, "is not the font the sheet shows (its " + std::to_string(layout.places.size()) +
                                " places are not this directory's glyphs; -f takes it back all the same)", dir);
  }
  const std::string name = font.name.empty() ? font_name_of_path(dir.c_str()) : font.name;
  if (files == layout.glyphs && (layout.font == name || layout.font == font_name_of_path(dir.c_str()))) return 1;
  const std::string count = layout.glyphs.substr(0, layout.glyphs.find(' '));
  return conv_fail(error, "is not the font the sheet shows (\"" + layout.font + "\", " + count +
                              " glyphs; -f takes it back all the same)", dir);
}

// What dir holds, each an ordinary file that can be carried over: 1 with their names, or 0 with
// *error naming the first that cannot (a link is never taken back through).
int sheet_dir_files(const std::string& dir, const std::string& prefix, std::set<std::string>* names, ConvError* error) {
  DIR* d = opendir(dir.c_str());
  if (!d) return conv_fail(error, std::string("cannot open the directory (") + std::strerror(errno) + ")", dir);
  std::map<std::string, const char*> refused;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    struct stat st;
    const std::string path = prefix + e->d_name;
    if (lstat(path.c_str(), &st) != 0) refused[e->d_name] = "cannot be read";
    else if (S_ISLNK(st.st_mode)) refused[e->d_name] = "is a symbolic link (a sheet is never taken back through one)";
    else if (S_ISDIR(st.st_mode)) refused[e->d_name] = "is a directory (a sheet goes back only into a directory of files)";
    else if (!S_ISREG(st.st_mode)) refused[e->d_name] = "is not a regular file";
    else names->insert(e->d_name);
  }
  closedir(d);
  if (refused.empty()) return 1;
  return conv_fail(error, refused.begin()->second, prefix + refused.begin()->first);
}

}  // namespace

int sheet_to_dir(const std::string& png, const std::string& dir, const ImageLimits& limits, bool force,
                 std::vector<std::string>* changed, ConvError* error) {
  SheetLayout layout;
  std::vector<Image> cells;
  if (!sheet_read(png, limits, &layout, &cells, error)) return 0;
  if (safe_planted_link(dir)) return conv_fail(error, "is a link of another user in a shared directory (never followed)", dir);
  if (!conv_is_directory(dir.c_str())) return conv_fail(error, "is not a directory", dir);
  const std::string prefix = !dir.empty() && dir.back() == '/' ? dir : dir + "/";
  if (!force && !sheet_same_font(layout, dir, limits, error)) return 0;
  std::set<std::string> names;
  if (!sheet_dir_files(dir, prefix, &names, error)) return 0;
  std::map<std::string, std::string> rewrites;  // file -> its new bytes
  for (size_t i = 0; i < cells.size(); i++) {
    const std::string name = layout.places[i] + ".VEK", path = prefix + name;
    if (!names.count(name)) return conv_fail(error, "not there, but the sheet has a place for it", path);
    std::string bytes;
    Image old, now;
    if (!conv_read_file(path.c_str(), &bytes, error) || !conv_vek_read_bytes(bytes, limits, &old, error))
      return conv_fail(error, error->what, path);
    if (!sheet_merge(old, cells[i], &now)) continue;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && st.st_nlink > 1)
      return conv_fail(error, "has another link (a sheet is taken back only into files of the directory alone)", path);
    if (!conv_vek_write(now, name.c_str(), &rewrites[name], error)) return conv_fail(error, error->what, path);
  }
  if (rewrites.empty()) return 1;
  std::vector<SafeDirFile> files;
  for (const std::string& name : names) {
    const auto at = rewrites.find(name);
    files.push_back(at == rewrites.end() ? SafeDirFile{name, "", true} : SafeDirFile{name, at->second, false, true});
  }
  const auto part_of = [&names](const char* name) { return names.count(name) > 0; };
  if (!conv_output_dir_write(dir.c_str(), 1, files, part_of, error)) return 0;
  for (const auto& [name, bytes] : rewrites) changed->push_back(name);
  return 1;
}
