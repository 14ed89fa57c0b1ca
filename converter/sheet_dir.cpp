// A sheet taken back into the glyph directory it shows: each place's cell compared with its
// pattern file, and only the patterns whose dots in the cell changed written again. Everything
// is read and checked before the first file is written, and a write that fails puts back the
// patterns already written, so that the directory holds the old patterns or the new ones.
#include <unistd.h>

#include <algorithm>

#include "converter/formats.h"
#include "converter/output.h"
#include "converter/sheet.h"

namespace {

struct SheetRewrite {
  std::string path, old_bytes, new_bytes;
};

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

}  // namespace

int sheet_to_dir(const std::string& png, const std::string& dir, const ImageLimits& limits,
                 std::vector<std::string>* changed, ConvError* error) {
  SheetLayout layout;
  std::vector<Image> cells;
  if (!sheet_read(png, limits, &layout, &cells, error)) return 0;
  if (!conv_is_directory(dir.c_str())) return conv_fail(error, "is not a directory", dir);
  const std::string prefix = !dir.empty() && dir.back() == '/' ? dir : dir + "/";
  std::vector<SheetRewrite> rewrites;
  for (size_t i = 0; i < cells.size(); i++) {
    const std::string name = layout.places[i] + ".VEK", path = prefix + name;
    if (access(path.c_str(), F_OK) != 0) return conv_fail(error, "not there, but the sheet has a place for it", path);
    Image old, now;
    if (!conv_vek_read(path.c_str(), limits, &old, error)) return conv_fail(error, error->what, path);
    if (!sheet_merge(old, cells[i], &now)) continue;
    SheetRewrite r;
    r.path = path;
    if (!conv_read_file(path.c_str(), &r.old_bytes, error) || !conv_vek_write(now, name.c_str(), &r.new_bytes, error))
      return conv_fail(error, error->what, path);
    rewrites.push_back(std::move(r));
  }
  for (size_t i = 0; i < rewrites.size(); i++) {
    if (conv_output_write(rewrites[i].path.c_str(), 1, rewrites[i].new_bytes, error)) continue;
    ConvError ignored;
    for (size_t k = 0; k < i; k++) conv_output_write(rewrites[k].path.c_str(), 1, rewrites[k].old_bytes, &ignored);
    return conv_fail(error, error->what, rewrites[i].path);
  }
  for (const SheetRewrite& r : rewrites) changed->push_back(r.path.substr(prefix.size()));
  return 1;
}
