#include "base/png_codec.h"

#include <png.h>

#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace {

struct PngcImage {
  png_image image;
  std::string bytes;  // the file without its text chunks, where it has any: libpng reads from here
  PngcImage() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngcImage() { png_image_free(&image); }
};

uint32_t pngc_be32(const std::string& d, size_t at) {
  // The top byte is widened to unsigned first, since a value of 128 or more shifted by 24 would
  // not fit a signed int.
  return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24 | static_cast<uint8_t>(d[at + 1]) << 16 |
         static_cast<uint8_t>(d[at + 2]) << 8 | static_cast<uint8_t>(d[at + 3]);
}

bool pngc_is_text(const std::string& png, size_t at) {
  return png.compare(at + 4, 4, "tEXt") == 0 || png.compare(at + 4, 4, "zTXt") == 0 || png.compare(at + 4, 4, "iTXt") == 0;
}

// The chunks from the signature on, each whole: f(at, length) for each, until IEND or the first
// that does not fit the bytes.
template <typename F>
void pngc_chunks(const std::string& png, F f) {
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = pngc_be32(png, at);
    if (length > png.size() - at - 12) break;
    f(at, static_cast<size_t>(length));
    if (png.compare(at + 4, 4, "IEND") == 0) break;
    at += 12 + static_cast<size_t>(length);
  }
}

// libpng inflates every compressed text chunk and keeps them all until the picture is read: the
// picture needs none of them, so they are taken out before, and a file of many small chunks that
// inflate to much costs no more than its own size. A chunk that claims more bytes than the file
// has left is cut off with what follows it: libpng would take room for all it claims (up to 2 GB
// for a file of a hundred bytes) before it finds the file ends, and ends there as it does now.
int pngc_begin(const std::string& png, PngcImage* img, std::string* error) {
  const std::string* from = &png;
  bool texts = false, ended = false;
  size_t whole = std::min<size_t>(8, png.size());  // the signature and the chunks that fit
  pngc_chunks(png, [&](size_t at, size_t length) {
    texts = texts || pngc_is_text(png, at);
    ended = png.compare(at + 4, 4, "IEND") == 0;
    whole = at + 12 + length;
  });
  const bool cut = !ended && whole < png.size();
  if (texts || cut) {
    img->bytes.assign(png, 0, std::min<size_t>(8, png.size()));
    pngc_chunks(png, [&](size_t at, size_t length) {
      if (!pngc_is_text(png, at)) img->bytes.append(png, at, 12 + length);
    });
    if (!cut) img->bytes.append(png, whole, std::string::npos);  // what follows IEND is libpng's to judge
    from = &img->bytes;
  }
  if (png_image_begin_read_from_memory(&img->image, from->data(), from->size())) return 1;
  *error = img->image.message;
  return 0;
}

// libpng reports through these: an error ends the call with a jump back to its setjmp, and
// neither says anything on the terminal.
[[noreturn]] void pngc_fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngc_quiet(png_structp, png_const_charp) {}

// The I/O pointer is the output string that pngc_write registered.
void pngc_append(png_structp png, png_bytep bytes, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), length);
}

// The string needs no flushing, but a null callback would make libpng fall back to its stdio
// flush, which takes the I/O pointer for a FILE.
void pngc_flush_nothing(png_structp) {}

// One row of 8-bit samples packed at bit_depth (8 copies them; 1 and 2 keep the top bits).
void pngc_pack(const uint8_t* src, int samples, int bit_depth, png_bytep row) {
  if (bit_depth == 8) {
    std::memcpy(row, src, static_cast<size_t>(samples));
    return;
  }
  // Rounds up to whole bytes: 10 samples of 2 bits are 20 bits, so 3 bytes. The clearing matters
  // because the loops below OR bits into the row, and the buffer still holds the previous one.
  std::memset(row, 0, (static_cast<size_t>(samples) * bit_depth + 7) / 8);
  int x = 0;
  if (bit_depth == 2) {
    // Four samples fill a byte, the leftmost in the top bits: 255, 128, 64, 0 give 11 10 01 00,
    // which is 0xE4.
    for (; x + 4 <= samples; x += 4)
      *row++ = static_cast<png_byte>((src[x] & 0xC0) | (src[x + 1] & 0xC0) >> 2 | (src[x + 2] & 0xC0) >> 4 | src[x + 3] >> 6);
    // One to three samples may be left over. They share the byte row now points at, with shifts of
    // 6, 4 and 2, and its unused low bits stay 0.
    for (; x < samples; x++) *row |= static_cast<png_byte>((src[x] >> 6) << (6 - 2 * (x % 4)));
    return;
  }
  // At one bit, samples from 128 up become 1. Sample 10 goes to byte 1 as 0x80 >> 2, or 0x20.
  for (; x < samples; x++)
    if (src[x] >= 128) row[x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
}

// Kept free of objects with destructors: libpng leaves it by longjmp on an error.
int pngc_write(png_structp png, png_infop info, const PngcRows& source, int bit_depth, png_textp texts, int text_count,
               bool fast, uint8_t* samples, png_bytep packed, std::string* out) {
  // An error in any libpng call below comes back here with a nonzero value. The buffers and the
  // png structures belong to the caller, which frees them on either outcome; out may then hold
  // part of a file.
  if (setjmp(png_jmpbuf(png))) return 0;
  png_set_write_fn(png, out, pngc_append, pngc_flush_nothing);
  // Trades a larger file for less compression time; the pixels are the same.
  if (fast) {
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
  }
  const int channels = source.form == PNGC_GREY ? 1 : 3;
  png_set_IHDR(png, info, static_cast<png_uint_32>(source.width), static_cast<png_uint_32>(source.height), bit_depth,
               channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Texts have to be set before png_write_info for them to be written ahead of the image data.
  if (text_count > 0) png_set_text(png, info, texts, text_count);
  png_write_info(png, info);
  for (int y = 0; y < source.height; y++) {
    source.row(source.context, y, samples);
    pngc_pack(samples, source.width * channels, bit_depth, packed);
    png_write_row(png, packed);
  }
  png_write_end(png, info);
  return 1;
}

// Row source for a picture held whole in memory; rows lie end to end without padding, so row y
// starts at n * y.
void pngc_picture_row(void* context, int y, uint8_t* samples) {
  const PngcPicture& pic = *static_cast<const PngcPicture*>(context);
  const size_t n = static_cast<size_t>(pic.width) * (pic.form == PNGC_GREY ? 1 : 3);
  std::memcpy(samples, pic.samples.data() + n * y, n);
}

}  // namespace

int pngc_size(const std::string& png, int* width, int* height, std::string* error) {
  PngcImage img;
  if (!pngc_begin(png, &img, error)) return 0;
  // libpng refuses a side over 2^31 - 1, so both fit.
  *width = static_cast<int>(img.image.width);
  *height = static_cast<int>(img.image.height);
  return 1;
}

namespace {

// What reading a text chunk came to.
enum PngcTextRead { PNGC_TEXT_READ, PNGC_TEXT_BAD, PNGC_TEXT_TOO_LONG };

// zlib data inflated whole, at most max bytes.
PngcTextRead pngc_inflate(const char* data, size_t size, size_t max, std::string* out) {
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return PNGC_TEXT_BAD;
  std::vector<unsigned char> buf(65536);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  z.avail_in = static_cast<uInt>(size);
  int status;
  bool too_long = false;
  out->clear();
  do {
    z.next_out = buf.data();
    z.avail_out = static_cast<uInt>(buf.size());
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    const size_t made = buf.size() - z.avail_out;
    if (made > max - out->size()) {
      too_long = true;
      break;
    }
    out->append(reinterpret_cast<char*>(buf.data()), made);
  } while (status != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
  inflateEnd(&z);
  if (too_long) return PNGC_TEXT_TOO_LONG;
  return status == Z_STREAM_END ? PNGC_TEXT_READ : PNGC_TEXT_BAD;
}

PngcTextRead pngc_plain(const char* data, size_t size, size_t max, std::string* out) {
  if (size > max) return PNGC_TEXT_TOO_LONG;
  out->assign(data, size);
  return PNGC_TEXT_READ;
}

// One text chunk's data (tEXt, zTXt or iTXt as type says), its text at most max bytes; one of
// another keyword than wanted (unless that is empty) is passed over as bad, without inflating.
PngcTextRead pngc_text_of(const std::string& type, const char* data, size_t size, const std::string& wanted,
                          size_t max, PngcText* text) {
  const char* nul_at = static_cast<const char*>(std::memchr(data, 0, std::min<size_t>(size, 80)));
  if (!nul_at || nul_at == data) return PNGC_TEXT_BAD;
  const size_t nul = static_cast<size_t>(nul_at - data);
  text->keyword.assign(data, nul);
  if (!wanted.empty() && text->keyword != wanted) return PNGC_TEXT_BAD;
  if (type == "tEXt") {
    text->compressed = false;
    return pngc_plain(data + nul + 1, size - nul - 1, max, &text->text);
  }
  if (type == "zTXt") {
    text->compressed = true;
    if (nul + 2 > size || data[nul + 1] != 0) return PNGC_TEXT_BAD;
    return pngc_inflate(data + nul + 2, size - nul - 2, max, &text->text);
  }
  // iTXt: the compression flag and method, the language and the translated keyword, the text.
  if (nul + 3 > size) return PNGC_TEXT_BAD;
  const bool compressed = data[nul + 1] != 0;
  const char* end = data + size;
  const char* language_end = static_cast<const char*>(std::memchr(data + nul + 3, 0, size - nul - 3));
  const char* translated_end =
      language_end ? static_cast<const char*>(std::memchr(language_end + 1, 0, end - language_end - 1)) : nullptr;
  if (!translated_end || (compressed && data[nul + 2] != 0)) return PNGC_TEXT_BAD;
  text->compressed = compressed;
  const size_t rest = static_cast<size_t>(end - translated_end - 1);
  return compressed ? pngc_inflate(translated_end + 1, rest, max, &text->text)
                    : pngc_plain(translated_end + 1, rest, max, &text->text);
}

}  // namespace

int pngc_texts(const std::string& png, const std::string& keyword, size_t max_total, std::vector<PngcText>* out,
               std::string* error) {
  static const char signature[] = "\x89PNG\r\n\x1A\n";
  out->clear();
  if (png.size() < 8 || png.compare(0, 8, signature, 8) != 0) {
    *error = "not a PNG file";
    return 0;
  }
  size_t left = max_total;
  bool too_long = false;
  pngc_chunks(png, [&](size_t at, size_t length) {
    if (too_long || !pngc_is_text(png, at)) return;
    PngcText text;
    switch (pngc_text_of(png.substr(at + 4, 4), png.data() + at + 8, length, keyword, left, &text)) {
      case PNGC_TEXT_READ:
        left -= text.text.size();
        out->push_back(std::move(text));
        break;
      case PNGC_TEXT_TOO_LONG: too_long = true; break;
      case PNGC_TEXT_BAD: break;
    }
  });
  if (too_long) {
    out->clear();
    *error = "its " + (keyword.empty() ? std::string() : "\"" + keyword + "\" ") + "text chunks hold more than " +
             std::to_string(max_total >> 20) + " MB";
    return 0;
  }
  return 1;
}

int pngc_decode(const std::string& png, PngcForm form, PngcPicture* out, std::string* error, int max_side) {
  PngcImage img;
  if (!pngc_begin(png, &img, error)) return 0;
  png_image& image = img.image;
  // Checked before the sample buffer is allocated, so the header alone cannot demand memory beyond
  // max_side in each direction.
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(max_side) ||
      image.height > static_cast<png_uint_32>(max_side)) {
    *error = "picture too large";
    return 0;
  }
  // 16-bit samples are encoded like 8-bit ones (libpng would take them as linear light), so that
  // a sample means the same at either depth.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  image.format = form == PNGC_GREY ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  const int channels = form == PNGC_GREY ? 1 : 4;
  std::vector<uint8_t> samples(static_cast<size_t>(width) * height * channels);
  // Grey output has no alpha channel, so transparent pixels are blended onto white. RGBA output
  // keeps its alpha and needs no background.
  const png_color white = {255, 255, 255};
  if (!png_image_finish_read(&image, form == PNGC_GREY ? &white : nullptr, samples.data(), width * channels,
                             nullptr)) {
    *error = image.message;
    return 0;
  }
  out->width = width;
  out->height = height;
  out->form = form;
  if (form == PNGC_RGB) {
    out->samples.resize(static_cast<size_t>(width) * height * 3);
    // Drops the alpha byte without blending: a transparent pixel comes out in its stored colour.
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; i++)
      std::memcpy(&out->samples[3 * i], &samples[4 * i], 3);
  } else {
    out->samples = std::move(samples);
  }
  return 1;
}

int pngc_encode(const PngcPicture& pic, int bit_depth, std::string* out, const std::vector<PngcText>& texts,
                bool fast) {
  const int channels = pic.form == PNGC_GREY ? 1 : 3;
  // The sample count must match the dimensions exactly, because pngc_picture_row copies rows
  // without a bounds check of its own.
  if (pic.width <= 0 || pic.height <= 0 || pic.samples.size() != static_cast<size_t>(pic.width) * pic.height * channels)
    return 0;
  const PngcRows rows = {pic.width, pic.height, pic.form, pngc_picture_row, const_cast<PngcPicture*>(&pic)};
  return pngc_encode_rows(rows, bit_depth, out, texts, fast);
}

int pngc_encode_rows(const PngcRows& rows, int bit_depth, std::string* out, const std::vector<PngcText>& texts,
                     bool fast) {
  const int channels = rows.form == PNGC_GREY ? 1 : 3;
  if (rows.width <= 0 || rows.height <= 0) return 0;
  // Colour is written at 8 bits only; grey may also use 1 or 2.
  if (bit_depth != 8 && !((bit_depth == 1 || bit_depth == 2) && rows.form == PNGC_GREY)) return 0;
  std::vector<uint8_t> samples(static_cast<size_t>(rows.width) * channels);
  // Sized for 8 bits a sample, which also covers the smaller depths.
  std::vector<png_byte> packed(samples.size());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngc_fail, pngc_quiet);
  if (!png) return 0;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return 0;
  }
  // The entries point into texts, which outlives the write. Compressed texts become zTXt and the
  // others tEXt, so one that was read from an iTXt chunk is not written back as iTXt.
  std::vector<png_text> chunks(texts.size());
  for (size_t i = 0; i < texts.size(); i++) {
    std::memset(&chunks[i], 0, sizeof chunks[i]);
    chunks[i].compression = texts[i].compressed ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
    chunks[i].key = const_cast<char*>(texts[i].keyword.c_str());
    chunks[i].text = const_cast<char*>(texts[i].text.c_str());
    chunks[i].text_length = texts[i].text.size();
  }
  out->clear();
  const int done = pngc_write(png, info, rows, bit_depth, chunks.data(), static_cast<int>(chunks.size()), fast,
                              samples.data(), packed.data(), out);
  png_destroy_write_struct(&png, &info);
  return done;
}
