// The yarvo-also lines of a BDF: the glyph each names, so that a line another editor moved out of
// its glyph (some move every COMMENT to the font's header when they save) still finds it; and
// the count of those that find none, which the reader refuses rather than lose them.
#include <functional>
#include <map>

#include "converter/bdf.h"

namespace {

constexpr const char* BDF_ALSO_GLYPH = "glyph=";
constexpr const char* BDF_ALSO_CODE = "code=";

bool bdf_starts(const std::string& word, const char* with) {
  return word.compare(0, std::char_traits<char>::length(with), with) == 0;
}

// Each word of the line that the facts read, the first that fails in *problem.
int bdf_also_each(const std::string& words, const std::function<int(const std::string&)>& take) {
  size_t at = 0;
  while (at < words.size()) {
    size_t end = words.find(' ', at);
    if (end == std::string::npos) end = words.size();
    if (end > at && !take(words.substr(at, end - at))) return 0;
    at = end + 1;
  }
  return 1;
}

}  // namespace

BdfAlso bdf_also_split(const std::string& line, int line_number, long inside) {
  BdfAlso a;
  a.line = line_number;
  a.inside = inside;
  a.words = line.substr(std::char_traits<char>::length(BDF_ALSO_LINE));
  const size_t start = a.words.find_first_not_of(' ');
  if (start == std::string::npos) return a;
  const size_t end = a.words.find(' ', start);
  const std::string first = a.words.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (bdf_starts(first, BDF_ALSO_GLYPH)) a.glyph = first.substr(std::char_traits<char>::length(BDF_ALSO_GLYPH));
  else if (bdf_starts(first, BDF_ALSO_CODE)) a.code = first.substr(std::char_traits<char>::length(BDF_ALSO_CODE));
  else return a;
  a.named = true;
  a.words = end == std::string::npos ? "" : a.words.substr(end);
  return a;
}

int bdf_also_words(const std::string& words, const FontHead& font, FontFactsGlyph* g, std::string* problem) {
  return bdf_also_each(words, [&](const std::string& w) { return font_facts_word_read(w, font, g, problem); });
}

std::vector<std::string> bdf_also_tags(const std::vector<std::string>& names, const std::vector<std::string>& encodings) {
  std::map<std::string, int> name_count, code_count;
  for (size_t i = 0; i < names.size(); i++) name_count[names[i]]++, code_count[encodings[i]]++;
  std::vector<std::string> tags(names.size());
  for (size_t i = 0; i < names.size(); i++) {
    long code[2];
    if (name_count[names[i]] == 1 && !names[i].empty() && names[i].find_first_of(" \t") == std::string::npos)
      tags[i] = std::string(" ") + BDF_ALSO_GLYPH + names[i];
    else if (code_count[encodings[i]] == 1 && bdf_numbers("ENCODING " + encodings[i], 1, code) && code[0] >= 0)
      tags[i] = std::string(" ") + BDF_ALSO_CODE + encodings[i];
  }
  return tags;
}

int bdf_also_tie(const std::vector<BdfAlso>& lines, Font* font, ConvError* error) {
  if (lines.empty()) return 1;
  // The glyphs a name or an ENCODING stands for alone.
  std::map<std::string, long> by_name, by_code;
  for (size_t i = 0; i < font->glyphs.size(); i++) {
    const FontGlyph& g = font->glyphs[i];
    for (auto [map, key] : {std::pair{&by_name, &g.bdf_name}, std::pair{&by_code, &g.bdf_encoding}}) {
      const auto [at, fresh] = map->emplace(*key, static_cast<long>(i));
      if (!fresh) at->second = -1;
    }
  }
  long lost = 0;
  for (const BdfAlso& a : lines) {
    const std::map<std::string, long>& map = a.glyph.empty() ? by_code : by_name;
    const auto at = map.find(a.glyph.empty() ? a.code : a.glyph);
    long target = a.named && at != map.end() ? at->second : -1;
    // A line left in its glyph while the glyph was renamed is still the glyph's.
    if (target < 0) target = a.inside;
    FontGlyph words;
    std::string problem;
    if (!bdf_also_words(a.words, *font, &words, &problem))
      return conv_fail(error, "line " + std::to_string(a.line) + ": " + problem);
    if (target < 0) {
      lost += static_cast<long>(words.codes.size() + words.seqs.size());
      continue;
    }
    FontGlyph& g = font->glyphs[static_cast<size_t>(target)];
    g.codes.insert(g.codes.end(), words.codes.begin(), words.codes.end());
    g.seqs.insert(g.seqs.end(), words.seqs.begin(), words.seqs.end());
    if (!words.psf_pad.empty()) g.psf_pad = words.psf_pad;
    g.has_code = !g.codes.empty();
  }
  if (lost > 0)
    return conv_fail(error, std::to_string(lost) + (lost == 1 ? " alias" : " aliases") +
                                " of its COMMENT yarvo-also lines" + (lost == 1 ? " names" : " name") +
                                " no glyph of the font and would be lost");
  return 1;
}
