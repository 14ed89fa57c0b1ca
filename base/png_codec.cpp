/*
 * Reads PNG data held in strings and writes pictures out to strings. Size and pixels are read
 * through libpng's simplified png_image interface, while text chunks are found by walking the
 * chunk list directly, with zlib inflating the compressed ones under a size limit. Encoding has
 * one path: pngc_encode wraps a whole picture as a row source, and pngc_encode_rows pulls the rows
 * through a callback, packs them and lets libpng append to the output. The public calls return 1
 * for success and 0 for failure; the readers also put the reason in *error.
 */
#include "base/png_codec.h"

#include <png.h>

#include <zlib.h>

#include <csetjmp>
#include <cstring>

namespace {

// Owns libpng's read state, so every early return releases it. The structure must be zeroed and
// carry its version before a read begins.
struct PngcImage {
  png_image image;
  PngcImage() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngcImage() { png_image_free(&image); }
};

int pngc_begin(const std::string& png, PngcImage* img, std::string* error) {
  if (png_image_begin_read_from_memory(&img->image, png.data(), png.size())) return 1;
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

uint32_t pngc_be32(const std::string& d, size_t at) {
  // The top byte is widened to unsigned first, since a value of 128 or more shifted by 24 would
  // not fit a signed int.
  return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24 | static_cast<uint8_t>(d[at + 1]) << 16 |
         static_cast<uint8_t>(d[at + 2]) << 8 | static_cast<uint8_t>(d[at + 3]);
}

// zlib data inflated whole; 0 when it is bad or inflates to more than max bytes.
int pngc_inflate(const std::string& data, size_t max, std::string* out) {
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return 0;
  std::vector<unsigned char> buf(65536);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  int status;
  out->clear();
  // Each pass adds at most one buffer, so the output can pass max by less than 64 KiB before the
  // loop stops. Input used up with room left in the buffer means the data was cut short; the
  // status is then not Z_STREAM_END and the result is 0.
  do {
    z.next_out = buf.data();
    z.avail_out = static_cast<uInt>(buf.size());
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out->append(reinterpret_cast<char*>(buf.data()), buf.size() - z.avail_out);
  } while (status != Z_STREAM_END && out->size() <= max && (z.avail_in > 0 || z.avail_out == 0));
  inflateEnd(&z);
  return status == Z_STREAM_END && out->size() <= max;
}

// One text chunk's data (tEXt, zTXt or iTXt as type says); 0 when it is not well formed.
int pngc_text_of(const std::string& type, const std::string& data, size_t max, PngcText* text) {
  const size_t nul = data.find('\0');
  // A PNG keyword has 1 to 79 bytes before its NUL.
  if (nul == 0 || nul == std::string::npos || nul > 79) return 0;
  text->keyword = data.substr(0, nul);
  if (type == "tEXt") {
    text->compressed = false;
    text->text = data.substr(nul + 1);
    return text->text.size() <= max;
  }
  if (type == "zTXt") {
    text->compressed = true;
    // The byte after the NUL is the compression method, of which only 0 (deflate) is defined; the
    // zlib data follows it.
    return nul + 2 <= data.size() && data[nul + 1] == 0 && pngc_inflate(data.substr(nul + 2), max, &text->text);
  }
  // iTXt: the compression flag and method, the language and the translated keyword, the text.
  if (nul + 3 > data.size()) return 0;
  const bool compressed = data[nul + 1] != 0;
  // With the keyword "Title" the NUL is at 5, the flag at 6, the method at 7, and the language
  // starts at 8. Both the language and the translated keyword may be empty, but each needs its
  // closing NUL.
  const size_t language_end = data.find('\0', nul + 3);
  const size_t translated_end = language_end == std::string::npos ? language_end : data.find('\0', language_end + 1);
  if (translated_end == std::string::npos || (compressed && data[nul + 2] != 0)) return 0;
  text->compressed = compressed;
  if (compressed) return pngc_inflate(data.substr(translated_end + 1), max, &text->text);
  text->text = data.substr(translated_end + 1);
  return text->text.size() <= max;
}

}  // namespace

int pngc_texts(const std::string& png, size_t max_text, std::vector<PngcText>* out, std::string* error) {
  static const char signature[] = "\x89PNG\r\n\x1A\n";
  out->clear();
  if (png.size() < 8 || png.compare(0, 8, signature, 8) != 0) {
    *error = "not a PNG file";
    return 0;
  }
  // A chunk takes 12 bytes besides its data: length, type and checksum of 4 each. A chunk of 20
  // data bytes therefore moves at on by 32.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = pngc_be32(png, at);
    // Subtracting from the size cannot wrap, as the loop condition leaves at least 12 bytes. A
    // chunk running past the end stops the walk, and the texts found so far are still returned
    // with 1.
    if (length > png.size() - at - 12) break;
    const std::string type = png.substr(at + 4, 4);
    if (type == "IEND") break;
    PngcText text;
    // A text chunk that is malformed or longer than max_text is left out; it does not fail the
    // call.
    if ((type == "tEXt" || type == "zTXt" || type == "iTXt") &&
        pngc_text_of(type, png.substr(at + 8, length), max_text, &text))
      out->push_back(std::move(text));
    at += 12 + static_cast<size_t>(length);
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
