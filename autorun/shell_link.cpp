// Shell link files: reader and writer of the binary format, and the link object over the seam.
#include "autorun/shell_link.h"

#include <cstring>

#include "app/file_io.h"
#include "app/paths.h"
#include "app/text.h"

namespace nimbra {
namespace {

// The size is also the file's first field, and the position where the optional parts begin.
constexpr uint32_t kHeaderSize = 0x4C;
constexpr unsigned char kLinkClassId[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                            0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Each bit announces an optional part after the header. Most of these parts carry no tag of their
// own, so the flags and the fixed order are what tell a reader which one comes next.
enum LinkFlag : uint32_t {
  kHasItemList = 0x1,
  kHasLinkInfo = 0x2,
  kHasName = 0x4,
  kHasRelativePath = 0x8,
  kHasWorkingDir = 0x10,
  kHasArguments = 0x20,
  kHasIconLocation = 0x40,
  kIsUnicode = 0x80,
  kHasExpString = 0x200,
};

enum LinkInfoFlag : uint32_t {
  kVolumeIdAndLocalBasePath = 0x1,
  kCommonNetworkRelativeLink = 0x2,
};

constexpr uint32_t kEnvironmentBlockSignature = 0xA0000001;
// The sum of the block's parts: 8 bytes of size and signature, 260 bytes of 8-bit text and 260
// UTF-16 units (520 bytes) make 788, which is 0x314.
constexpr uint32_t kEnvironmentBlockSize = 0x314;
constexpr size_t kEnvironmentTextUnits = 260;
constexpr size_t kPathBufferUnits = 260;

// Bounds-checked little-endian reads over the file bytes.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  size_t Size() const { return bytes_.size(); }
  bool Has(size_t offset, size_t count) const {
    // Subtracting instead of adding keeps a huge count from wrapping round. With 100 bytes, offset
    // 90 and count 20, 20 <= 10 fails. An empty range right at the end is accepted.
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  // Bytes past the end read as zero, so a caller that must tell a missing value from a zero asks
  // Has first.
  uint32_t U16(size_t offset) const { return Byte(offset) | Byte(offset + 1) << 8; }
  uint32_t U32(size_t offset) const { return U16(offset) | U16(offset + 2) << 16; }
  // The offset must not lie past the end, or substr throws; a count that is too long is cut.
  std::string_view Bytes(size_t offset, size_t count) const { return bytes_.substr(offset, count); }
  // An 8-bit text that ends at a NUL before `end`; false when there is none.
  bool AnsiZ(size_t offset, size_t end, std::string* text) const {
    // On failure the text is left as it was, while UnicodeZ clears its text first and may leave a
    // part of it.
    for (size_t i = offset; i < end && i < bytes_.size(); ++i) {
      if (bytes_[i] == '\0') {
        *text = std::string(bytes_.substr(offset, i - offset));
        return true;
      }
    }
    return false;
  }
  // A UTF-16 text that ends at a NUL before `end`; false when there is none.
  bool UnicodeZ(size_t offset, size_t end, std::u16string* text) const {
    text->clear();
    // Both bytes of a unit must lie before the end, so an odd last byte is not read.
    for (size_t i = offset; i + 1 < end && i + 1 < bytes_.size(); i += 2) {
      const char16_t unit = static_cast<char16_t>(U16(i));
      if (unit == 0) return true;
      text->push_back(unit);
    }
    return false;
  }
  // The count is taken as given: units past the end come out as zeros, so callers limit it or
  // check the block first.
  std::u16string Units(size_t offset, size_t count) const {
    std::u16string units;
    for (size_t i = 0; i < count; ++i) units.push_back(static_cast<char16_t>(U16(offset + 2 * i)));
    return units;
  }

 private:
  uint32_t Byte(size_t offset) const {
    return offset < bytes_.size() ? static_cast<unsigned char>(bytes_[offset]) : 0;
  }
  std::string_view bytes_;
};

// Builds the file front to back in little-endian order, whatever the machine's own order. Nothing
// is checked: U16 drops the bits above 16, so callers keep lengths in range.
class Writer {
 public:
  void U16(uint32_t value) {
    out_.push_back(static_cast<char>(value & 0xFF));
    out_.push_back(static_cast<char>((value >> 8) & 0xFF));
  }
  void U32(uint32_t value) {
    U16(value & 0xFFFF);
    U16(value >> 16);
  }
  void Zeros(size_t count) { out_.append(count, '\0'); }
  void Raw(std::string_view bytes) { out_.append(bytes.data(), bytes.size()); }
  void Units(std::u16string_view units) {
    for (const char16_t unit : units) U16(unit);
  }
  size_t Size() const { return out_.size(); }
  void PutU32At(size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) out_[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  // Moves the buffer out, so the writer is finished after this call.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string FromUnits(const std::u16string& units) { return CutAtNul(Utf16ToUtf8(units)); }

std::string FromAnsiText(const AnsiConversion& fromAnsi, const std::string& bytes) {
  // Cut before the conversion, so that what follows the NUL in a fixed-size field is not
  // converted. Without a conversion function the bytes count as Windows-1252.
  const std::string text = CutAtNul(bytes);
  return fromAnsi ? fromAnsi(text) : Windows1252ToUtf8(text);
}

// At most `units` UTF-16 units of the text, never ending inside a surrogate pair.
std::u16string LimitedUnits(const std::string& text, size_t units) {
  std::u16string wide = Utf8ToUtf16(text);
  if (wide.size() > units) {
    wide.resize(units);
    // A last unit in D800 to DBFF is the first half of a pair whose other half was cut off. With a
    // limit of 3, "ab" and an emoji (4 units) becomes "ab" and a lone half, which is then dropped,
    // leaving 2 units.
    if (!wide.empty() && wide.back() >= 0xD800 && wide.back() <= 0xDBFF) wide.pop_back();
  }
  return wide;
}

std::string Limited(const std::string& text, size_t units) {
  return Utf16ToUtf8(LimitedUnits(text, units));
}

// The target path of the location block; false when the block is damaged.
bool ReadLinkInfo(const Reader& in, size_t start, size_t size, const AnsiConversion& fromAnsi,
                  std::string* path) {
  // The shortest header has seven 32-bit fields, 28 bytes; the suffix offset at 24 is the last of
  // them.
  if (size < 0x1C) return false;
  const size_t end = start + size;
  const uint32_t headerSize = in.U32(start + 4);
  const uint32_t flags = in.U32(start + 8);
  // The Unicode offsets stand at 28 and 32, so the header must claim 0x24 bytes and the block must
  // really have them.
  const bool unicodeOffsets = headerSize >= 0x24 && size >= 0x24;
  // Prefers the Unicode copy, which no code page limits, and falls back to the 8-bit one when it
  // is absent or has no end inside the block. An 8-bit offset of zero then means failure.
  auto text = [&](uint32_t ansiOffset, uint32_t unicodeOffset, std::string* out) {
    std::u16string units;
    if (unicodeOffsets && unicodeOffset != 0 && in.UnicodeZ(start + unicodeOffset, end, &units)) {
      *out = FromUnits(units);
      return true;
    }
    std::string bytes;
    if (ansiOffset == 0 || !in.AnsiZ(start + ansiOffset, end, &bytes)) return false;
    *out = FromAnsiText(fromAnsi, bytes);
    return true;
  };
  std::string suffix;
  // Offsets of zero stand for "absent"; an absent suffix is an empty one.
  if (in.U32(start + 24) != 0 &&
      !text(in.U32(start + 24), unicodeOffsets ? in.U32(start + 32) : 0, &suffix)) {
    return false;
  }
  // Checked before the network link, so a block with both flags yields the local path. Base and
  // suffix are joined as they stand; the network branch puts a slash between them.
  if (flags & kVolumeIdAndLocalBasePath) {
    std::string base;
    if (!text(in.U32(start + 16), unicodeOffsets ? in.U32(start + 28) : 0, &base)) return false;
    *path = base + suffix;
    return true;
  }
  if (flags & kCommonNetworkRelativeLink) {
    // Offsets inside the network link count from its own start, not from that of the location
    // block. The test against start catches a sum that wrapped round where size_t has 32 bits.
    const size_t link = start + in.U32(start + 20);
    if (link < start || !in.Has(link, 0x14) || link + 0x14 > end) return false;
    const uint32_t nameOffset = in.U32(link + 8);
    std::string name;
    std::u16string units;
    // A name offset above 0x14 shows that the link's header goes on with a Unicode offset at 0x14,
    // which takes 0x18 bytes to read.
    if (nameOffset > 0x14 && in.Has(link, 0x18) &&
        in.UnicodeZ(link + in.U32(link + 0x14), end, &units)) {
      name = FromUnits(units);
    } else if (in.AnsiZ(link + nameOffset, end, &name)) {
      name = FromAnsiText(fromAnsi, name);
    } else {
      return false;
    }
    *path = suffix.empty() ? name : WithTrailingSlash(name) + suffix;
  }
  // With neither flag the path stays empty and the block still counts as undamaged; the relative
  // path may then supply the target.
  return true;
}

// The target text of an environment-variable block.
std::string ReadEnvironmentBlock(const Reader& in, size_t start, const AnsiConversion& fromAnsi) {
  // The Unicode text starts at 8 + 260 = 268 bytes into the block. The 8-bit copy before it is
  // used if the Unicode one is empty. The caller has checked that the block has its full size.
  std::u16string units = in.Units(start + 8 + kEnvironmentTextUnits, kEnvironmentTextUnits);
  std::string text = FromUnits(units);
  if (text.empty()) {
    text = FromAnsiText(fromAnsi, std::string(in.Bytes(start + 8, kEnvironmentTextUnits)));
  }
  return text;
}

// Accepts "C:\x" but not "C:x", "C:" or "\\server\share". FormatShellLink uses this to choose
// where the target is stored, Load to tell a full path from a relative one.
bool IsDrivePath(const std::string& path) {
  return path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

void WriteLinkInfo(Writer& out, const std::string& path, const AnsiConversion& toAnsi) {
  const std::string ansi = (toAnsi ? toAnsi(path) : Utf8ToWindows1252(path));
  const std::u16string units = Utf8ToUtf16(path);
  constexpr uint32_t kInfoHeader = 0x24;
  constexpr uint32_t kVolumeIdSize = 0x11;  // the fixed part and an empty label
  // The offsets are worked out before anything is written, because they stand ahead of the texts.
  // For "C:\a.exe", 8 characters: base path at 36 + 17 = 53, suffix at 62, Unicode base at 63,
  // Unicode suffix at 63 + 18 = 81, size 83.
  const uint32_t basePath = kInfoHeader + kVolumeIdSize;
  const uint32_t suffix = basePath + static_cast<uint32_t>(ansi.size()) + 1;
  const uint32_t basePathUnicode = suffix + 1;
  const uint32_t suffixUnicode = basePathUnicode + 2 * static_cast<uint32_t>(units.size() + 1);
  const uint32_t size = suffixUnicode + 2;

  // From here on the order of writing must match the offsets above; a field added or resized
  // shifts those behind it.
  out.U32(size);
  out.U32(kInfoHeader);
  out.U32(kVolumeIdAndLocalBasePath);
  out.U32(kInfoHeader);  // the volume id follows the header
  out.U32(basePath);
  out.U32(0);  // no network link
  out.U32(suffix);
  out.U32(basePathUnicode);
  out.U32(suffixUnicode);
  out.U32(kVolumeIdSize);
  out.U32(kDriveFixed);
  out.U32(0);     // serial number unknown
  out.U32(0x10);  // label offset
  out.Zeros(1);   // empty label
  out.Raw(ansi);
  out.Zeros(1);
  out.Zeros(1);  // empty suffix
  out.Units(units);
  out.U16(0);
  out.U16(0);  // empty suffix
}

void WriteEnvironmentBlock(Writer& out, const std::string& target, const AnsiConversion& toAnsi) {
  std::string ansi = toAnsi ? toAnsi(target) : Utf8ToWindows1252(target);
  // At most 259 bytes, so that the padding below leaves at least one NUL after the text.
  ansi.resize(kEnvironmentTextUnits - 1 < ansi.size() ? kEnvironmentTextUnits - 1 : ansi.size());
  const std::u16string units = LimitedUnits(target, kEnvironmentTextUnits - 1);
  out.U32(kEnvironmentBlockSize);
  out.U32(kEnvironmentBlockSignature);
  out.Raw(ansi);
  // Both texts are padded to their full field, which makes the block come out at the fixed size
  // announced in its first field.
  out.Zeros(kEnvironmentTextUnits - ansi.size());
  out.Units(units);
  out.Zeros(2 * (kEnvironmentTextUnits - units.size()));
}

// Expands %NAME% from the environment; unknown names stay as written.
std::string ExpandEnvironment(System& system, const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('%', i);
    const size_t close = open == std::string::npos ? open : text.find('%', open + 1);
    // Without a pair of percent signs ahead, the rest is copied as it is by the return.
    if (close == std::string::npos) break;
    std::string value;
    out += text.substr(i, open - i);
    // "%%" holds no name and is not looked up. After a failed lookup one percent sign is copied
    // and the search goes on right behind it, so the closing sign can open the next name: in
    // "50%x%TEMP%", "x" is unknown, yet TEMP is still expanded. Inserted values are not searched
    // again.
    if (close > open + 1 &&
        system.GetEnvironment(text.substr(open + 1, close - open - 1), &value)) {
      out += value;
      i = close + 1;
    } else {
      out += '%';
      i = open + 1;
    }
  }
  return out + text.substr(i);
}

}  // namespace

// Walks the parts in file order, moving pos past each. The fields stay untouched for kNotALink;
// for kPartial they keep what was read up to the damage.
ShellLinkRead ParseShellLink(std::string_view bytes, const AnsiConversion& fromAnsi,
                             ShellLinkFields* fields) {
  const Reader in(bytes);
  // The length test comes first because memcmp reads the bytes directly, without the reader's
  // bounds checks.
  if (!in.Has(0, kHeaderSize) || in.U32(0) != kHeaderSize ||
      std::memcmp(bytes.data() + 4, kLinkClassId, sizeof kLinkClassId) != 0) {
    return ShellLinkRead::kNotALink;
  }
  *fields = ShellLinkFields{};
  const uint32_t flags = in.U32(0x14);
  fields->iconIndex = static_cast<int32_t>(in.U32(0x38));
  fields->showCommand = static_cast<int>(in.U32(0x3C));
  fields->hotKey = static_cast<uint16_t>(in.U16(0x40));

  size_t pos = kHeaderSize;
  if (flags & kHasItemList) {
    // The item list is skipped, not read. Its 16-bit length does not count itself: a list of 32
    // bytes at 76 moves pos to 76 + 2 + 32 = 110.
    if (!in.Has(pos, 2) || !in.Has(pos + 2, in.U16(pos))) return ShellLinkRead::kPartial;
    pos += 2 + in.U16(pos);
  }
  bool sound = true;
  if (flags & kHasLinkInfo) {
    // This size does count its own four bytes, so less than 4 is damage.
    if (!in.Has(pos, 4) || in.U32(pos) < 4 || !in.Has(pos, in.U32(pos))) {
      return ShellLinkRead::kPartial;
    }
    // Damage inside the block does not stop the reading, since its size is known to fit and the
    // next part can be found. It is remembered and turns the final result into kPartial.
    sound = ReadLinkInfo(in, pos, in.U32(pos), fromAnsi, &fields->path);
    pos += in.U32(pos);
  }

  std::string relativePath;
  // The order of this table is the order in the file, and stringFlags must run parallel to it.
  std::string* const strings[] = {&fields->description, &relativePath, &fields->workingDirectory,
                                  &fields->arguments, &fields->iconFile};
  const uint32_t stringFlags[] = {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments,
                                  kHasIconLocation};
  const bool unicode = (flags & kIsUnicode) != 0;
  const size_t unitSize = unicode ? 2 : 1;
  for (size_t i = 0; i < 5; ++i) {
    if (!(flags & stringFlags[i])) continue;
    if (!in.Has(pos, 2)) return ShellLinkRead::kPartial;
    // The length counts characters, not bytes. If 10 are announced in Unicode and 7 bytes remain,
    // 7 / 2 = 3 characters are kept and the result is kPartial.
    const size_t count = in.U16(pos);
    pos += 2;
    // A cut string keeps the characters that are there.
    const size_t present = in.Has(pos, count * unitSize) ? count : (in.Size() - pos) / unitSize;
    *strings[i] = unicode ? FromUnits(in.Units(pos, present))
                          : FromAnsiText(fromAnsi, std::string(in.Bytes(pos, present)));
    if (present < count) return ShellLinkRead::kPartial;
    pos += count * unitSize;
  }
  // The relative path is a substitute used when the location block gave no target; Load makes it
  // absolute.
  if (fields->path.empty() && !relativePath.empty()) fields->path = relativePath;

  while (in.Has(pos, 4)) {
    const uint32_t size = in.U32(pos);
    // A size below 4 is the terminal block and ends the list normally.
    if (size < 4) return sound ? ShellLinkRead::kComplete : ShellLinkRead::kPartial;
    // A real block needs 8 bytes for its size and signature. This also makes pos advance on each
    // round, so the loop ends.
    if (!in.Has(pos, size) || size < 8) return ShellLinkRead::kPartial;
    if (in.U32(pos + 4) == kEnvironmentBlockSignature && (flags & kHasExpString)) {
      if (size < kEnvironmentBlockSize) return ShellLinkRead::kPartial;
      fields->environmentTarget = ReadEnvironmentBlock(in, pos, fromAnsi);
    }
    pos += size;
  }
  // A file that ends without the terminal block, or inside it, lost nothing the program reads.
  return sound ? ShellLinkRead::kComplete : ShellLinkRead::kPartial;
}

std::string FormatShellLink(const ShellLinkFields& fields, const AnsiConversion& toAnsi) {
  // The location block is written for drive paths alone. Another target, such as
  // "\\server\share\a.exe", travels in the environment block unless the fields already have an
  // environment target, and Load takes it from there.
  const bool locatable = IsDrivePath(fields.path);
  std::string environmentTarget = fields.environmentTarget;
  if (environmentTarget.empty() && !locatable) environmentTarget = fields.path;

  uint32_t flags = kIsUnicode;
  if (locatable) flags |= kHasLinkInfo;
  if (!environmentTarget.empty()) flags |= kHasExpString;
  const std::string* const strings[] = {&fields.description, &fields.workingDirectory,
                                        &fields.arguments, &fields.iconFile};
  const uint32_t stringFlags[] = {kHasName, kHasWorkingDir, kHasArguments, kHasIconLocation};
  // The flags must be complete before the header is written, because the header comes first and
  // tells the reader which parts follow.
  for (size_t i = 0; i < 4; ++i) {
    if (!strings[i]->empty()) flags |= stringFlags[i];
  }

  Writer out;
  out.U32(kHeaderSize);
  out.Raw(std::string_view(reinterpret_cast<const char*>(kLinkClassId), sizeof kLinkClassId));
  out.U32(flags);
  // 32 bytes of zeros bring the position from 0x18 to 0x38, where ParseShellLink reads the icon
  // index.
  out.Zeros(4 + 3 * 8 + 4);  // target attributes, times and size: unknown
  out.U32(static_cast<uint32_t>(fields.iconIndex));
  out.U32(static_cast<uint32_t>(fields.showCommand));
  out.U16(fields.hotKey);
  // Fills the header from 0x42 up to its full 0x4C bytes.
  out.Zeros(2 + 4 + 4);
  if (locatable) WriteLinkInfo(out, fields.path, toAnsi);
  for (size_t i = 0; i < 4; ++i) {
    if (!(flags & stringFlags[i])) continue;
    // The length field has 16 bits, so a longer text is cut to 65535 units instead of having its
    // length wrap.
    const std::u16string units = LimitedUnits(*strings[i], 0xFFFF);
    out.U16(static_cast<uint32_t>(units.size()));
    out.Units(units);
  }
  if (!environmentTarget.empty()) WriteEnvironmentBlock(out, environmentTarget, toAnsi);
  out.U32(0);  // terminal block
  return out.Take();
}

uint32_t ResolveFlags(uint32_t flags, int timeoutMs) {
  // With flags of exactly 1 the high word carries the timeout in milliseconds: 5000 is 0x1388,
  // giving 0x13880001. Just the low 16 bits of the timeout fit there; other flags pass unchanged.
  if (flags == 1 && timeoutMs > 0) flags |= static_cast<uint32_t>(timeoutMs & 0xFFFF) << 16;
  return flags;
}

// Modes other than the two tested are stored as normal.
int StoredDisplayMode(int mode) {
  return mode == kShowMaximised || mode == kShowMinimisedNoActivate ? mode : kShowNormal;
}

// Callers get at most 259 UTF-16 units, as from a 260-unit buffer with its NUL. The field itself
// stays whole, so Save is not affected by this limit.
std::string ShellLink::Path() const { return Limited(fields_.path, kPathBufferUnits - 1); }

std::string ShellLink::WorkingDirectory() const {
  return Limited(fields_.workingDirectory, kPathBufferUnits - 1);
}

std::string ShellLink::IconFile() const { return Limited(fields_.iconFile, kPathBufferUnits - 1); }

void ShellLink::SetIconFile(const std::string& file) { SetIconLocation(file, 0); }

// Icon file and index are set as a pair: this one points the icon at the link's target, and
// SetIconFile goes back to index 0. To choose both freely, call SetIconLocation.
void ShellLink::SetIconIndex(int index) { SetIconLocation(fields_.path, index); }

void ShellLink::SetIconLocation(const std::string& file, int index) {
  fields_.iconFile = file;
  fields_.iconIndex = index;
}

int ShellLink::Save(const std::string& linkPath) {
  const int result = WriteFileAtomically(
      system_, linkPath,
      FormatShellLink(fields_, [this](const std::string& text) { return system_.ToAnsi(text); }));
  // After a failed save the object still names the file it was last loaded from or saved to.
  if (result == kOk) currentFile_ = linkPath;
  return result;
}

int ShellLink::Load(const std::string& linkPath) {
  std::string bytes;
  const int result = ReadWholeFile(system_, linkPath, &bytes, kMaxShellLinkBytes);
  if (result != kOk) return result;
  ShellLinkFields read;
  const ShellLinkRead state = ParseShellLink(
      bytes, [this](const std::string& text) { return system_.FromAnsi(text); }, &read);
  if (state == ShellLinkRead::kNotALink) return kDamagedLink;
  if (!read.environmentTarget.empty()) {
    read.path = ExpandEnvironment(system_, read.environmentTarget);
  } else if (!read.path.empty() && !IsDrivePath(read.path) &&
             read.path.compare(0, 2, "\\\\") != 0) {
    // A relative target counts from the link's own folder.
    read.path = ResolveDotSegments(ParentFolder(linkPath) + "\\" + read.path);
  }
  fields_ = read;
  currentFile_ = linkPath;
  return state == ShellLinkRead::kComplete ? kOk : kDamagedLink;
}

void ShellLink::Resolve(const std::string& linkPath, uint32_t /*flags*/, intptr_t /*owner*/,
                        int /*timeoutMs*/) {
  Load(linkPath);
}

}  // namespace nimbra
