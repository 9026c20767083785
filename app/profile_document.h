// One profile (INI) file's text, parsed and edited by the rules of the Windows profile functions.
//
// The document keeps every line as it was read, so an edit changes only the lines it is about:
// blank lines, comments and the spelling of other lines survive a write. Lines are ended by
// CR LF, LF or CR on reading and by CR LF on writing. Lines before the first section header form
// a nameless section. Names (of sections and keys) are compared without regard to letter case
// and without the blanks around them; where a name appears twice, the first one counts.
//
// Each section holds its own lines, so an edit costs the size of its section, not of the file:
// a run of writes to a large file (the settings saved at exit) stays linear in the file's size.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nimbra {

class ProfileDocument {
 public:
  ProfileDocument();
  // Parses text (UTF-8, any line ends); any bytes are accepted.
  explicit ProfileDocument(std::string text);

  // The text, every line ended by CR LF.
  std::string Text() const;

  // The value of the key in the section, without the blanks around it; null when missing. The
  // view lives as long as the document is not edited.
  const std::string_view* FindValue(std::string_view section, std::string_view key) const;
  // The section's key lines ("name=value", blanks around name and value removed) and other
  // non-blank, non-comment lines, in file order; empty when the section is missing.
  std::vector<std::string> SectionLines(std::string_view section) const;
  // The names of the named sections in file order, repeated names included.
  std::vector<std::string> SectionNames() const;

  // The edits return true when the text changed. Each leaves the document as a fresh parse of
  // its text would be.
  // Replaces the key's value in its line, or adds "key=value" after the section's last non-blank
  // line, creating the section at the end of the text when missing.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  // Removes the section's header and every line up to the next section.
  bool DeleteSection(std::string_view section);
  // Replaces the section's lines (blank lines at its end stay) by the "name=value" lines given;
  // lines without "=" are left out. Later sections of the same name are emptied as well (hidden
  // behind the first one, their lines would come back once it is deleted). A missing section is
  // created unless there are no lines.
  bool ReplaceSection(std::string_view section, const std::vector<std::string>& lines);

 private:
  enum class LineKind : unsigned char { kBlank, kComment, kHeader, kKey, kOther };
  // One line and what it says: a header's section name, a key's name and value, another line's
  // text. The views point into texts_.
  struct Line {
    std::string_view text;
    LineKind kind = LineKind::kBlank;
    std::string_view name;
    std::string_view value;
  };
  // Names compared as the profile functions compare them: without regard to letter case.
  struct NoCaseHash {
    size_t operator()(std::string_view name) const;
  };
  struct NoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using NameIndex = std::unordered_map<std::string_view, size_t, NoCaseHash, NoCaseEqual>;
  struct Section {
    Line header;  // none (a blank) for the nameless first section
    std::vector<Line> lines;
    // Key name -> its first line, kept only for sections long enough to need it: most sections
    // hold a few keys, and a table each would cost more than it saves.
    NameIndex keys;
    bool indexed = false;
  };

  static Line ParseLine(std::string_view text);
  void Parse(std::string text);
  static void IndexKeys(Section& section);
  void IndexSections();
  Section* Find(std::string_view section);
  const Section* Find(std::string_view section) const;
  // The key's first line in the section, or npos.
  static size_t FindKey(const Section& section, std::string_view key);
  // The line just after the section's last non-blank line.
  static size_t InsertionPoint(const Section& section);
  Section& AddSection(std::string_view name);
  // A line written by an edit; its text lives as long as the document and its copies.
  Line NewLine(std::string text, LineKind kind);
  // After an edit: a written line that does not read back as written (it holds a line end, or
  // its key makes it a header or a comment) is read again with the rest of the text.
  void Settle();

  // The parsed text and the lines written since; shared between copies and never changed, so
  // copied views stay valid.
  std::vector<std::shared_ptr<const std::string>> texts_;
  std::vector<Section> sections_;
  NameIndex firstSection_;  // section name -> index of its first section
  bool unsettled_ = false;
};

}  // namespace nimbra
