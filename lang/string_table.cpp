// The string table: the keys with their English defaults, the escapes and the loading rules.
#include "lang/string_table.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace nimbra {
namespace {

// Defaults are raw literals so that they read exactly as in a language file, escapes included.
const StringKey kStringKeys[] = {
    // Status bar.
    {"Ready", R"(Ready)"},
    {"Working", R"(Working...)"},
    {"Key_To_Stop", R"(Press %1 to stop)"},
    // Page descriptions.
    {"Page_Windows", R"(Erase Windows tracks)"},
    {"Page_IE", R"(Erase Internet Explorer tracks and customize settings)"},
    {"Page_Other", R"(Erase tracks of Netscape, Mozilla, Opera and Microsoft Office)"},
    {"Page_Crypt", R"(Encrypt or decrypt files with Blowfish algorithm (using a 448-bit key))"},
    {"Page_Autorun", R"(Manage programs executed automatically at Windows startup)"},
    {"Page_Scripts", R"(Create, edit and manage scripts)"},
    {"Page_Options", R"(Nimbra 2004 settings)"},
    {"Page_Wiping", R"(Wipe files to prevent their recovering with special software)"},
    {"Page_Browsers", R"(Erase web browsers' tracks and choose the sites whose cookies stay)"},
    // Program errors -1 to -19 (16 is not used).
    {"Err_A1", R"(Wrong file type)"},
    {"Err_A2", R"(File "%1" is corrupt)"},
    {"Err_A3", R"(Password is empty)"},
    {"Err_A4", R"(Password and its confirmation don't coincide)"},
    {"Err_A5", R"(Unsupported in the current version method of encryption)"},
    {"Err_A6", R"(File "%1" doesn't exist)"},
    {"Err_A7", R"(Autorun item "%1" already exists)"},
    {"Err_A8", R"(Target file "%1" doesn't exist)"},
    {"Err_A9", R"("%1" is not a valid name for this item)"},
    {"Err_A10", R"("%1" is not a valid name for the script)"},
    {"Err_A11", R"(The current password you typed is incorrect)"},
    {"Err_A12", R"(Can't start the screensaver)"},
    {"Err_A13", R"(The password you typed is invalid)"},
    {"Err_A14", R"(Access is denied. You don't have administrator rights)"},
    {"Err_A15", R"(Unknown system error #U%1 has occurred)"},
    {"Err_A17", R"(Help file "%1" not found)"},
    {"Err_A18", R"(Tips not found)"},
    {"Err_A19", R"(The password contains characters outside the system's code page)"},
    {"Err_A20", R"(File "%1" is reached through a link and is left as it is)"},
    {"Err_A21", R"(File "%1" is larger than any file of its kind and is not read)"},
    {"Err_A22",
     R"(The password is wrong, or file "%1" has been changed since it was encrypted; nothing was decrypted)"},
    {"Err_A23",
     R"(File "%1" is in the old format, which cannot tell a wrong password: decrypt it into another file name so that it is kept)"},
    // Error reports and general words.
    {"AppError", R"(Application-defined error)"},
    {"GenError", R"(System error)"},
    {"Error", R"(Error)"},
    {"Abort", R"(Abort the current operation?)"},
    {"Aborted", R"(aborted)"},
    {"Successful", R"(successful)"},
    {"Start", R"(Program has started)"},
    {"Encryption", R"(Encryption of)"},
    {"Minimize", R"(Minimize)"},
    {"Show", R"(Show)"},
    {"Decryption", R"(Decryption of)"},
    {"Time", R"(Time: %1 sec.)"},
    {"File_Exists", R"(File "%1" already exists.\nDo you want to overwrite it?)"},
    {"File_Alr_Enc",
     R"(File "%1" seems to be already encrypted.\nDo you want to encrypt it anyway?)"},
    {"Crypt_Old_Kept",
     R"(File "%1" is in the old format, which cannot tell a wrong password: it is kept; check the decrypted file)"},
    {"Autorun_Not_Written",
     R"(The entry that runs Nimbra on Windows startup could not be written.)"},
    {"Autorun_Not_Removed",
     R"(Nimbra still runs on Windows startup: only an administrator can remove the entry for all users.)"},
    {"Crypt_Result_Kept", R"(The complete result is kept in "%1")"},
    {"Log_Saved", R"(Log saved to: "%1")"},
    {"Log_Append",
     R"(File "%1" already exists.\nDo you want to append log to it (No - overwrite)?)"},
    {"Selected_Items", R"(%1 of %2 items selected)"},
    {"Size_Bytes", R"(%1 bytes)"},
    {"IE_Settings", R"(Internet Explorer settings have been saved successfully)"},
    {"IE_Fav_Ask",
     R"(Favorites are your own bookmarks, not traces.\nChecked, every wash deletes them all.\n\nReally remove them at each wash?)"},
    {"Browse_Folder", R"(Please, choose folder)"},
    // Browser profiles.
    {"NS_Searching", R"(Searching Netscape / Mozilla profiles)"},
    {"Opera_Searching", R"(Searching Opera profiles)"},
    {"SearchAbort", R"(Searching...)"},
    {"NotFound", R"(Profile not found)"},
    // Autorun.
    {"Autorun_Remove", R"(Do you want to remove "%1" from autorun?)"},
    {"Autorun_Registry", R"(Registry: %1)"},
    {"Autorun_Disabled", R"([disabled])"},
    {"Autorun_Current_Folder", R"(Current user Startup folder)"},
    {"Autorun_Common_Folder", R"(Common Startup folder)"},
    {"Autorun_Log_Added", R"(Autorun item "%1" added to %2)"},
    {"Autorun_Log_AddedDisabled", R"(Autorun item "%1" added to %2, disabled)"},
    {"Autorun_Log_Enabled", R"(Autorun item "%1" in %2 enabled)"},
    {"Autorun_Log_Disabled", R"(Autorun item "%1" in %2 disabled)"},
    {"Autorun_Log_Removed", R"(Autorun item "%1" removed from %2)"},
    {"Autorun_Log_Edited", R"(Autorun item "%1" in %2 changed: "%3", %4)"},
    {"Unknown", R"([unknown])"},
    {"New", R"(New)"},
    // Hot keys and version.
    {"Key_None", R"([none])"},
    {"Key_Mouse_LR", R"(Mouse: Left + Right)"},
    {"Version", R"(Version)"},
    // The lock.
    {"Lock_Unreadable",
     R"(The password for unlocking could not be read from the settings file: the computer was not locked.)"},
    {"Lock_No_Password",
     R"(No password for unlocking is set: an empty entry would unlock the computer.\nDo you want to set a password now?)"},
    {"Lock_While_Busy",
     R"(The computer is locked while an operation runs; the operation goes on once it is unlocked)"},
    {"Lock_Not_Shown", R"(The lock screen could not be shown: the computer is not locked)"},
    // File dialog titles.
    {"Browse_EncFileIn", R"(Please, choose file to be encrypted/decrypted)"},
    {"Browse_EncFileOut", R"(Please, choose target file for encryption/decryption)"},
    {"Browse_Log", R"(Please, choose file to save the log)"},
    {"Browse_Open", R"(Choose file to open)"},
    // Scripts.
    {"Script_file", R"(Deletes a single file or group of files (wildcards are allowed))"},
    {"Script_folder", R"(Deletes a folder or group of folders (wildcards are allowed))"},
    {"Script_regval",
     R"(Deletes a single registry value or group of values (wildcards are allowed))"},
    {"Script_regkey", R"(Deletes a single registry key or group of keys (wildcards are allowed))"},
    {"Script_alert", R"(Displays a message box)"},
    {"Script_log", R"(Prints a line in the log)"},
    {"Script_Save", R"(Script "%1" was not saved.\nDo you want to save it now?)"},
    {"Script_Exists", R"(Script "%1" already exists.\nDo you want to overwrite it?)"},
    {"Script_Remove", R"(Do you want to remove script "%1"?)"},
    {"Script_Logging", R"([%1])"},
    {"Script_AlertHdr", R"(Script: %1)"},
    {"Script_Err", R"(Error %1 in script "%2" at line %3)"},
    {"Script_Caret", R"(Ln %1, Col %2)"},
    {"Script_Title", R"(Edit script [%1])"},
    {"Script_Error_Data", R"(Additional information on this error:\n%1)"},
    {"Script_Abort", R"(Do you want to abort execution\nof the script "%1"?)"},
    {"Script_Executed", R"(Script "%1" executed)"},
    {"Script_LongLine",
     R"(The line holds %1 characters, more than the %2 a script line may hold: the script is not run)"},
    {"Script_UnknownCommand", R"(Line %1: "%2" is not a command (file, folder, regval, regkey, alert, log, or the header words author, version, description))"},
    {"Script_NoArgument", R"(Line %1: "%2" needs its argument after a space (%3))"},
    {"Script_Problems", R"(Script "%1" has lines that will not run:\n%2\nDo you want to save it anyway?)"},
    {"Script_MoreProblems", R"(... and %1 more)"},
    {"Component_Missing", R"(ravlin.dll cannot be used (error 0x%1): the hot keys, the tip of the day and the least window size do not work.)"},
    {"Help_NotShown", R"(No program opens help pages (.htm files), or it could not be started. The help page is:\n%1)"},
    // Wiping.
    {"Wiping", R"(Wiping file "%1")"},
    {"Wiping_Of", R"(Wiping of the file "%1")"},
    {"Wipe_Abort", R"(Do you want to abort wiping of the file\n"%1"?)"},
    {"Wipe_Pass", R"(Pass %1: %2 sec.)"},
    {"Wipe_Successful", R"(Wiping of "%1" successful. Time: %2 sec.)"},
    {"Wipe_OtherNames", R"("%1": other names of this file exist: only this name was removed)"},
    {"Wipe_NotInPlace", R"("%1": deleted, could not be overwritten in place)"},
    {"Wipe_Ask",
     R"(Do you really want to wipe file\n"%1"?\n\nThe file will be deleted unrecoverably.)"},
    {"Wipe_Times", R"(Times to repeat must be a whole number from %1 to %2, not "%3": nothing was wiped)"},
    {"WipeFree_Ask", R"(Do you really want to wipe the free space of drive %1?\n\nUntil the wipe ends, other programs may find the drive full.)"},
    {"WipeFree_Abort", R"(Do you want to abort wiping the free space of drive %1?)"},
    {"WipeFree_Start", R"(Wiping the free space of drive %1)"},
    {"WipeFree_Pass", R"(Pass %1: %2 written in %3 sec.)"},
    {"WipeFree_Successful", R"(Free space of drive %1 wiped. Time: %2 sec.)"},
    {"WipeFree_Aborted", R"(Wiping the free space of drive %1 aborted)"},
    {"WipeFree_Written", R"(%1 of %2 written)"},
    {"WipeFree_NotLocal", R"(The free space of %1 is not wiped: only a local fixed drive can be wiped.)"},
    {"Schedule_AtLogon", R"(At logon)"},
    {"Schedule_Daily", R"(Daily at)"},
    {"WipeFree_Busy", R"(The free space of drive %1 is not wiped while a wash or another wipe runs.)"},
    {"Shell_Wipe", R"(Wipe with Nimbra)"},
    {"Shell_Encrypt", R"(Encrypt with Nimbra)"},
    {"Shell_Decrypt", R"(Decrypt with Nimbra)"},
    {"Shell_WipeAsk", R"(Do you really want to wipe these %1 items?\n\n%2\n\nFiles will be deleted unrecoverably, folders with everything in them.)"},
    {"Shell_WipeFolderAsk", R"(Do you really want to wipe folder\n"%1"\nwith everything in it?\n\nIts files will be deleted unrecoverably.)"},
    {"Shell_More", R"(... and %1 more)"},
    {"Shell_NotHandedOver", R"(The running Nimbra did not take "%1": it is busy or does not answer. Choose the item again later.)"},
    {"Shell_TooMany", R"(%1 more items were not taken: one choice takes at most %2 items.)"},
    {"Shell_Protected", R"(The folder "%1" is not wiped: it is a link, or it holds folders of the system, of the program or of a user.)"},
    {"Shell_FolderLeft", R"(%1 files in "%2" could not be wiped: they and their folders remain.)"},
    {"Shell_EncryptHeader", R"(Encrypt these %1 files with a password:)"},
    {"Shell_DecryptHeader", R"(Decrypt these %1 files with their password:)"},
    // File dialog filters ("|" between description and pattern) and one message with a "|".
    {"Browse_EncInFilter",
     R"(All files (*)|*|Encrypted files (*.ENC, *.E)|*.enc;*.e|Documents (*.DOC, *.RTF, *.TXT, *.XLS, etc.)|*.doc;*.rtf;*.txt;*.xls;*.mdb;*.ppt;*.vsd;*.*htm*;*.xml;*.db|Images (*.JPG, *.GIF, *.BMP, etc.)|*.jp*g;*.bmp;*.gif;*.png;*.tif;*.tga;*.?mf;*.pcx|Media files (*.MP3, *.MPEG, *.AVI, etc.)|*.wav;*.mid*;*.mp*;*.avi;*.au;*.snd;*.rmi;*.rma;*.ogg)"},
    {"Browse_EncOutFilter", R"(Encrypted files (*.ENC, *.E)|*.enc;*.e|All files (*)|*)"},
    {"Browse_LogFilter", R"(Text files (*.TXT)|*.txt|Log files (*.LOG)|*.log|All files (*)|*)"},
    {"Browse_AutorunFilter", R"(Programs (*.EXE, *.COM, *.BAT)|*.exe;*.com;*.bat|All files (*)|*)"},
    {"Browse_AllFilter", R"(All files (*)|*)"},
    {"Script_Name_Error",
     R"(Script name can't contain any of the following characters:\n\/:*?"<>|\nand can't be empty.)"},
    // Wash catalogue: group captions and item captions, in run order.
    {"Wash_Windows", R"(Windows)"},
    {"Wash_Windows_RecDocs", R"(Recent documents list)"},
    {"Wash_Windows_RunHist", R"(Run history)"},
    // The wash asks for this one with a trailing blank, which the profile reader trims away.
    {"Wash_Windows_FreqProg", R"(Most frequently used programs list)"},
    {"Wash_Windows_FindHist", R"(Search history)"},
    {"Wash_Windows_TmpFiles", R"(Temporary files)"},
    {"Wash_Windows_RecBin", R"(Recycle bin)"},
    {"Wash_Windows_Clipbrd", R"(Purge Clipboard)"},
    {"Wash_Windows_AccMRU", R"(Standard applications & Media Player recent files lists)"},
    {"Wash_Windows_ShellDlg", R"(Shell dialogs browse history)"},
    {"Wash_Windows_Wallp", R"(Wallpapers history)"},
    {"Wash_Windows_BootLog", R"(Boot log files)"},
    {"Wash_Windows_Scandisk", R"(Scandisk temporary files)"},
    {"Wash_Windows_JumpLists", R"(Jump lists)"},
    {"Wash_Windows_TypedPaths", R"(Explorer address bar history)"},
    {"Wash_Windows_ErrReports", R"(Error reports)"},
    {"Wash_Windows_ThumbCache", R"(Thumbnail cache)"},
    {"Wash_IE", R"(Internet Explorer)"},
    {"Wash_IE_Cache", R"(Cache)"},
    {"Wash_IE_FormData", R"(Forms and passwords)"},
    {"Wash_IE_BrowseHist", R"(Browse history)"},
    {"Wash_IE_TypedURLs", R"(Typed URLs)"},
    {"Wash_IE_Fav", R"(Favorites)"},
    {"Wash_IE_Cookies", R"(Cookies)"},
    {"Wash_NS", R"(Netscape/Mozilla)"},
    {"Wash_NS_Cache", R"(Cache)"},
    {"Wash_NS_Cookies", R"(Cookies)"},
    {"Wash_NS_BrowseHist", R"(Browse history)"},
    {"Wash_NS_FormData", R"(Forms)"},
    {"Wash_NS_MailTrash", R"(Mail trash)"},
    {"Wash_Opera", R"(Opera)"},
    {"Wash_Opera_Cache", R"(Cache)"},
    {"Wash_Opera_Cookies", R"(Cookies)"},
    {"Wash_Opera_BrowseHist", R"(Browse history)"},
    {"Wash_Opera_LastSes", R"(Last sessions)"},
    {"Wash_Opera_MailTrash", R"(Mail trash)"},
    {"Wash_Office", R"(MS Office)"},
    {"Wash_Office_History", R"(Open/Save and Find history)"},
    {"Wash_Office_Word", R"(Word tracks)"},
    {"Wash_Office_Excel", R"(Excel tracks)"},
    {"Wash_Office_Access", R"(Access tracks)"},
    {"Wash_Office_PPoint", R"(PowerPoint tracks)"},
    {"Wash_Office_Outlook", R"(Outlook tracks)"},
    {"Wash_Office_FrontPage", R"(FrontPage tracks)"},
    {"Wash_Office_Binder", R"(Office Binder tracks)"},
    {"Wash_Office_PhotoEd", R"(Photo Editor tracks)"},
    {"Wash_Office_RecentLists", R"(Office 2010 and later recent files lists)"},
    {"Wash_Scripts", R"(Scripts)"},
    // Wash run messages.
    {"Wash_OK", R"(OK)"},
    {"Wash_Error", R"(Some errors occurred)"},
    {"Wash_Abort", R"(Do you want to abort washing?\n\nCurrent operation is:\n%1)"},
    {"Wash_Started", R"(Washing...)"},
    {"Wash_Finished", R"(Washing is finished)"},
    {"Wash_Aborted", R"(Washing aborted)"},
    {"Wash_NoProfiles", R"(No profiles selected)"},
    {"Wash_PrNotFound", R"(Profile "%1" not found)"},
    {"Wash_RecBin_Removed", R"(%1 item(s) removed from the Recycle Bin "%2")"},
    {"Wash_InUse", R"(%1 file(s) in use were left)"},
    {"Wash_TmpFiles_Left", R"(%1 file(s) in use and %2 changed within the last hour were left)"},
    {"Wash_PrProtected", R"(Profile "%1" is a protected folder and is not washed)"},
    {"Wash_CurProf", R"(Current profile is "%1")"},
    {"Wash_Browsers", R"(Web Browsers)"},
    {"Browsers_NoneFound", R"(No web browser found)"},
    {"Browsers_History", R"(History)"},
    {"Browsers_Cookies", R"(Cookies)"},
    {"Browsers_Cache", R"(Cache)"},
    {"Browsers_Session", R"(Session and tabs)"},
    {"Browsers_Forms", R"(Form and autofill entries)"},
    {"Browsers_Running", R"(%1 is running: close it and wash again)"},
    {"Browsers_DatabaseFailed", R"(Database "%1" left as it was: %2)"},
    {"Browsers_KeepUnreadable", R"(The keep list of sites cannot be read: no cookies were deleted)"},
    {"Browsers_CurProf", R"(Current profile is %1 "%2")"},
    {"Browsers_PageProfile", R"(%1: %2)"},
    {"Wash_NoMail", R"(No mail found)"},
    {"Wash_NotInst", R"(%1 is not installed)"},
    // Sizes and the "Preview" window.
    {"Size_KB", R"(%1 KB)"},
    {"Size_MB", R"(%1 MB)"},
    {"Preview_Busy", R"(Looking for what a wash would remove...)"},
    {"Preview_Empty", R"(Nothing to wash: the checked items find no traces)"},
    {"Preview_Total", R"(%1 of %2 entries checked: %3)"},
    {"Preview_Files", R"(files: %1 (%2))"},
    {"Preview_Folders", R"(folders: %1)"},
    {"Preview_Registry", R"(registry entries: %1)"},
    {"Preview_Other", R"(other: %1)"},
    {"Preview_RowCount", R"(database rows: %1 (%2 tables))"},
    {"Preview_None", R"(nothing checked)"},
    {"Preview_Report", R"(Washed: %1 done, %2 skipped, %3 failed (see the activity log))"},
    {"Preview_Save", R"(Please, choose file to save the wash list)"},
    {"Preview_SaveFilter", R"(Text files (*.TXT)|*.txt|All files (*)|*)"},
    {"Preview_RowsUnread",
     R"(Saved. These database rows could not be read now and are not in the list:\n%1)"},
    {"Preview_Default", R"((default))"},
    {"Preview_Delete", R"(delete)"},
    {"Preview_Wipe", R"(wipe)"},
    {"Preview_Recycle", R"(to the Recycle Bin)"},
    {"Preview_Link", R"(remove link)"},
    {"Preview_Zero", R"(overwrite with zeros)"},
    {"Preview_Attributes", R"(change attributes)"},
    {"Preview_RemoveFolder", R"(remove folder)"},
    {"Preview_MakeFolder", R"(make folder)"},
    {"Preview_Move", R"(move)"},
    {"Preview_Change", R"(change)"},
    {"Preview_DeleteValue", R"(delete value)"},
    {"Preview_DeleteKey", R"(delete key)"},
    {"Preview_SetValue", R"(set value)"},
    {"Preview_MakeKey", R"(make key)"},
    {"Preview_Clipboard", R"(empty the clipboard)"},
    {"Preview_Rows", R"(delete rows)"},
    {"Preview_RowsOf", R"(%1 rows of %2 in %3)"},
    {"Preview_Skip_Gone", R"(Skipped, gone since the preview: %1)"},
    {"Preview_Skip_Changed", R"(Skipped, changed since the preview: %1)"},
    {"Preview_Skip_Link", R"(Skipped, now a link: %1)"},
    {"Preview_Skip_NoLink", R"(Skipped, no longer a link: %1)"},
    {"Preview_Skip_Unlisted", R"(Skipped, not in the list: %1)"},
    {"Preview_Skip_Holds", R"(Skipped, kept, it holds what stays: %1)"},
    {"Preview_Skip_Unrepeatable", R"(Skipped, not repeated from a list: %1)"},
    {"Preview_Skip_InUse", R"(Skipped, in use: %1)"},
    {"Preview_Skip_Rows", R"(Skipped, %1 rows of %2 changed or gone since the preview: %3)"},
    {"Preview_Failed", R"(Failed: %1)"},
    {"Preview_Done_Of", R"(%1 of %2 done)"},
};

// The one key whose buffer is larger than its default.
constexpr std::string_view kLongFilterKey = "Browse_EncInFilter";
constexpr size_t kLongFilterLimit = 511;
// One less than the 128 characters of the smallest reading buffer, leaving room for the
// terminating NUL.
constexpr size_t kMinimumLimit = 127;

// Counts the bytes that begin a UTF-8 character. Continuation bytes have the bit pattern 10xxxxxx,
// so masking them with 0xC0 gives 0x80 and they are passed over: "é", stored as C3 A9, counts
// once. The limits are therefore in characters, and a language with many multi-byte letters gets
// as much text as English does.
size_t CharacterCount(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The longest text read for a key: the reading buffer holds the default and its terminating NUL,
// and never less than 128 characters.
size_t LengthLimit(const StringKey& key) {
  // Decided by name before the general rule, so the length of this key's default plays no part in
  // its limit.
  if (key.name == kLongFilterKey) return kLongFilterLimit;
  const size_t defaultLength = CharacterCount(key.defaultText);
  // The lengths are unsigned, so subtracting 1 from an empty default would wrap to the largest
  // `size_t`, and `std::max` would pick that as the limit. The test for 0 prevents it. For a short
  // default such as "Ready", with 5 characters, the minimum decides and the limit is 127.
  return std::max(kMinimumLimit, defaultLength == 0 ? 0 : defaultLength - 1);
}

// Cuts a UTF-8 text after `limit` characters, never inside a character.
std::string CutToCharacters(std::string text, size_t limit) {
  // Counts the characters that have begun so far. With limit 2 the bytes 61 C3 A9 62 ("aéb") go as
  // follows: "a" makes it 1, "é" makes it 2, A9 is skipped, and at 62 the limit is reached, so the
  // text is cut to 3 bytes and "aé" remains. A text of `limit` characters or fewer comes back
  // unchanged.
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes are skipped before the limit is tested. Otherwise the last character kept
    // would lose its remaining bytes and the result would end in broken UTF-8.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Tested before the count goes up, so the cut falls in front of the first character beyond the
    // limit; a limit of 0 empties the text.
    if (characters == limit) {
      text.resize(i);
      break;
    }
    ++characters;
  }
  return text;
}

// Maps a key's name to its position in `kStringKeys`, which is also its position in every table's
// `texts_`. It is built at the first call and shared by all tables. The map stores views, not
// copies, of the names, which is sound because `kStringKeys` lives as long as the program.
const std::unordered_map<std::string_view, size_t>& KeyIndex() {
  static const std::unordered_map<std::string_view, size_t> index = [] {
    std::unordered_map<std::string_view, size_t> built;
    // `emplace` keeps the first entry of a repeated name. `Load` would still fill the text of the
    // second one, but `Text` would never return it, so the names have to be unique.
    for (size_t i = 0; i < std::size(kStringKeys); ++i) built.emplace(kStringKeys[i].name, i);
    return built;
  }();
  return index;
}

}  // namespace

// Gives the keys in table order with their defaults still unexpanded, as they would stand in a
// language file. The vector is copied from the array once, and each caller gets a reference to
// that same copy.
const std::vector<StringKey>& StringKeys() {
  static const std::vector<StringKey> keys(std::begin(kStringKeys), std::end(kStringKeys));
  return keys;
}

// Goes through the text once from left to right and consumes both characters of a known escape.
// Backslash, backslash, "n" thus becomes a backslash followed by "n", not a line break; two
// separate replacements, one after the other, could get this wrong.
std::string ExpandStringEscapes(std::string_view text) {
  std::string out;
  // No escape makes the text longer: "\n" turns into two characters and a doubled backslash into
  // one. The reserved space is therefore enough and the loop does not reallocate.
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The last character has no successor and is paired with a NUL, which matches neither escape.
    // A single backslash at the end of the text is therefore copied as it is, and nothing is read
    // past the end.
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\\' && next == 'n') {
      // Windows line ending, carriage return and line feed.
      out += "\r\n";
      ++i;
    } else if (c == '\\' && next == '\\') {
      out += '\\';
      ++i;
    } else {
      // A backslash before any other character is kept. The default of "Script_Name_Error" relies
      // on this: its "\n\/:" becomes a line break followed by "\/:", so the backslash appears in
      // the list of forbidden characters.
      out += c;
    }
  }
  return out;
}

// Fills the table at once, so `Text` can answer in English before any language file has been read,
// and `Load` finds an element to assign for each key.
StringTable::StringTable() { LoadDefaults(); }

void StringTable::LoadDefaults() {
  // Emptied first, so that a repeated call does not append a second set. The texts are then added
  // in the order of `kStringKeys`, because `KeyIndex` positions are used directly as subscripts of
  // `texts_`.
  texts_.clear();
  texts_.reserve(std::size(kStringKeys));
  for (const StringKey& key : kStringKeys) texts_.push_back(ExpandStringEscapes(key.defaultText));
}

// Each key that starts with `keyPrefix` gets a new text, either from the lookup or from its
// default; other keys keep theirs. An empty prefix selects the whole table. A key the new language
// lacks goes back to English instead of keeping the text of the language used before.
void StringTable::Load(const StringLookup& lookup, std::string_view keyPrefix) {
  for (size_t i = 0; i < std::size(kStringKeys); ++i) {
    const StringKey& key = kStringKeys[i];
    // `substr` stops at the end of a name shorter than the prefix, so such a key just compares
    // unequal. With "Wash_" the key "Wash_OK" is loaded, while "Wiping" and "Wipe_Pass" are passed
    // over.
    if (std::string_view(key.name).substr(0, keyPrefix.size()) != keyPrefix) continue;
    std::string value;
    // The order of the tests counts: an empty lookup is not called, and the value is examined only
    // after the lookup has reported success. A key that is present with nothing after it is
    // treated like a missing one, so a language file cannot blank a text.
    if (!lookup || !lookup(key.name, &value) || value.empty()) {
      texts_[i] = ExpandStringEscapes(key.defaultText);
    } else {
      // Cut first and expanded afterwards, so the limit applies to the text as written in the
      // file, where "\n" counts as two characters. Defaults take the other branch and are not cut.
      texts_[i] = ExpandStringEscapes(CutToCharacters(std::move(value), LengthLimit(key)));
    }
  }
}

// Returns a reference into the table, not a copy. A later `Load` changes the text behind it and
// `LoadDefaults` discards it, so a caller that needs the text across a language change has to copy
// it, as `PageDescription` does by returning a string.
const std::string& StringTable::Text(std::string_view key) const {
  // Static, because the reference returned for an unknown key must stay valid after the call. Such
  // a key gives an empty text and raises no error, so a misspelt name shows up only as a blank in
  // the interface.
  static const std::string kEmpty;
  const auto& index = KeyIndex();
  const auto found = index.find(key);
  // The position found needs no range check: the constructor gives `texts_` one element for each
  // key, and `Load` only assigns to existing ones.
  return found == index.end() ? kEmpty : texts_[found->second];
}

}  // namespace nimbra
