// Every user-visible message of the system, in English and Japanese.
#include "Zub/FrameWork/ZubError.h"
#include "librarian/model/Domain.h"
#include "librarian/model/MessageCodes.h"
#include "librarian/model/ShiftJis.h"

namespace {

// One message in both languages. The pointers refer to string literals, which last as long as the
// program, so the table can be constexpr and nothing has to be freed.
struct SMessage {
  // The key under which both texts are added, so gaps between the codes need no filler entries and
  // the order of the rows does not matter for the key.
  int code;
  // These texts hold only ASCII characters and are added without conversion; a character outside
  // ASCII would reach the table as raw source bytes.
  const char* english;
  // Kept readable here; the table holds it in Shift-JIS, as the user interface expects it.
  const char* japanese;
};

// Codes 1, 6 and 11 have no text.
constexpr SMessage kMessages[] = {
    {MessageFileInUse, "Cannot overwrite this file because it is already in use.",
     "ファイルは現在使用中です。上書きできません。"},
    {MessageConnectionProblem,
     "There is a problem with the connection to the KZ-500.\n"
     "\n"
     "The following are possible causes.\n"
     "- The KZ-500 is not powered up.\n"
     "- The KZ-500 was switched off.\n"
     "- No connection has been made with the KZ-500.\n"
     "- The connection or setup is incorrect.\n"
     "\n"
     "Try the following.\n"
     "1. Check the connection and setup.\n"
     "2. Quit all applications associated with the KZ-500.\n"
     "3. Cycle the power to the KZ-500.\n"
     "4. Restart the application(s).\n",
     "KZ-500 との接続に不具合が発生しました。\n"
     "\n"
     "以下の原因が考えられます。\n"
     "- KZ-500 の電源が入っていない\n"
     "- KZ-500 の電源が一旦切られた\n"
     "- KZ-500 と接続されていない\n"
     "- 接続/設定が正しくない\n"
     "\n"
     "以下の操作をお試しください。\n"
     "1. 接続/設定を確認する\n"
     "2. KZ-500 に関するアプリケーションを一旦全て終了する\n"
     "3. KZ-500 の電源を入れなおす\n"
     "4. アプリケーションを再起動する\n"},
    {MessageBadType, "Cannot read files of this type.", "このファイルの形式を認識できません。"},
    {MessageNotLoaded, "This file could not be loaded.", "ファイルが読み込めませんでした。"},
    {MessageNotSaved, "This file could not be saved.", "ファイルが保存できませんでした。"},
    {MessageDisconnected, "MIDI devices are disconnected.", "MIDI 機器との接続が切断されました。"},
    {MessageReconnected, "MIDI devices are reconnected.", "MIDI 機器と再接続しました。"},
    {MessageManual, "Manual/KZ-500LibrarianManualE.pdf", "Manual/KZ-500LibrarianManualJ.pdf"},
    {MessageDontShowAgain, "Don't show this dialog again.", "次からこのダイアログを表示しない。"},
    {MessageMidiNotSetUp,
     "MIDI devices aren't set up correctly.\n"
     "Make sure the settings in the \"Set Up MIDI Devices\" dialog box.",
     "MIDI機器が正しく設定されていません。\n「設定」－「MIDI機器の設定」を確認してください。"},
    {MessageGettingData, "Now, getting data.", "データを取得中です。"},
    {MessageAskReadSmf, "Are you sure you want to read the SMF and overwrite the main window?",
     "SMF をインポートし、メイン・ウィンドウを上書きします。よろしいですか？"},
    {MessageAskReadTemporary, "Are you sure you want to load the data from the temporary area of the KZ-500?",
     "KZ-500 の Temporary Area からデータを取得します。よろしいですか？"},
    {MessageAskRead, "Are you sure you want to load the data from the KZ-500?",
     "KZ-500 からデータを取得します。よろしいですか？"},
    {MessageSynchronizing, "Now, synchronizing data.", "データ同期中です。"},
    {MessageUndefinedError, "Undefined error.", "未定義のエラーです。"},
    {MessageAskWriteTemporary, "Are you sure you want to overwrite the temporary area of the KZ-500?",
     "KZ-500 の Temporary Area を書き換えます。よろしいですか？"},
    {MessageAskWrite, "Are you sure you want to overwrite the data in the KZ-500?",
     "KZ-500 のデータを書き換えます。よろしいですか？"},
};

}  // namespace

// Fills the text table in one pass over kMessages, adding each code once to the English page and
// once to the Japanese page. A new message therefore needs a code in EMessageCode and a row in
// kMessages, but no change here.
void CDomain::InitializeTextCodeTable() {
  KZ::CTextCodeTable& table = TextCodeTable();
  table.Initialize();
  for (const SMessage& message : kMessages) {
    table.Add(KZ::CTextCodeTable::PageEnglish, message.code, message.english);
    // The conversion expects UTF-8, so the literals must be compiled as such. For example, the
    // four characters of "ファイル" take 12 bytes in UTF-8 and 8 in Shift-JIS. If a text cannot be
    // converted, value_or passes the unconverted literal, so the code still gets a Japanese entry.
    table.Add(KZ::CTextCodeTable::PageJapanese, message.code,
              Utf8ToShiftJis(message.japanese).value_or(message.japanese));
  }
}
