// Error reporting through the framework object's error and buffered error outputs and the message table.
#include <gtest/gtest.h>

#include "Zub/FrameWork/ZubError.h"
#include "Zub/FrameWork/ZubL.h"
#include "tests/Zub/FrameWork/TextOutRecorder.h"

namespace {

using Table = KZ::CTextCodeTable;

// Gives each test a small message table and two outputs. HandleErrorS and TextDialog reach the
// recorder as dialogs at once, while HandleErrorA leaves its text in the buffer until FlushErrorA
// passes it to the recorder as a write.
class ErrorTest : public ::testing::Test {
 protected:
  // The framework object and the table outlive a test, so both are reset before texts and outputs
  // are added. Code 2 has a text on both pages and code 12 on the English page alone, which lets a
  // test tell a page switch from a missing text.
  void SetUp() override {
    ZubL().Initialize();
    TextCodeTable().Initialize();
    TextCodeTable().SetPage(Table::PageEnglish);
    TextCodeTable().Add(Table::PageEnglish, 2, "Connection problem.");
    TextCodeTable().Add(Table::PageJapanese, 2, "JP connection problem.");
    TextCodeTable().Add(Table::PageEnglish, 12, "Set up the MIDI devices.");
    mError = new CTextOutRecorder;
    ZubL().SetErrorOut(mError);
    ZubL().SetBufferedErrorOut(new CZubTextOutBuffer);
  }
  void TearDown() override {
    ZubL().Initialize();
    TextCodeTable().Initialize();
    TextCodeTable().SetPage(Table::PageEnglish);
  }

  CTextOutRecorder* mError = nullptr;  // owned by the framework object
};

TEST_F(ErrorTest, HandleErrorSShowsTheTextAtOnceAndReturnsTheAnswer) {
  // An answer other than Ok is needed here, because Ok is also what comes back when there is no
  // output at all.
  mError->mAnswer = CZubTextOut::DialogResultCancel;
  EXPECT_EQ(HandleErrorS(2), CZubTextOut::DialogResultCancel);
  ASSERT_EQ(mError->mDialogs.size(), 1u);
  EXPECT_EQ(mError->mDialogs[0].type, CZubTextOut::DialogOk);
  EXPECT_EQ(mError->mDialogs[0].text, "Connection problem.");
  EXPECT_EQ(mError->mDialogs[0].icon, CZubTextOut::IconCaution);
}

TEST_F(ErrorTest, TextsComeFromTheCurrentPageOnly) {
  TextCodeTable().SetPage(Table::PageJapanese);
  HandleErrorS(2);
  HandleErrorS(12);  // English only: an empty alert
  ASSERT_EQ(mError->mDialogs.size(), 2u);
  EXPECT_EQ(mError->mDialogs[0].text, "JP connection problem.");
  EXPECT_EQ(mError->mDialogs[1].text, "");
}

TEST_F(ErrorTest, TextDialogPassesTypeAndIcon) {
  mError->mAnswer = CZubTextOut::DialogResultNo;
  EXPECT_EQ(TextDialog(CZubTextOut::DialogYesNo, 12, CZubTextOut::IconStop), CZubTextOut::DialogResultNo);
  ASSERT_EQ(mError->mDialogs.size(), 1u);
  EXPECT_EQ(mError->mDialogs[0].type, CZubTextOut::DialogYesNo);
  EXPECT_EQ(mError->mDialogs[0].text, "Set up the MIDI devices.");
  EXPECT_EQ(mError->mDialogs[0].icon, CZubTextOut::IconStop);
}

TEST_F(ErrorTest, WithoutAnErrorOutputNothingIsShown) {
  // The framework object owns the recorder, so from here on the test looks at return values and
  // the buffer and leaves mError alone.
  ZubL().SetErrorOut(nullptr);
  EXPECT_EQ(HandleErrorS(2), CZubTextOut::DialogResultOk);
  EXPECT_EQ(TextDialog(CZubTextOut::DialogOkCancel, 2, CZubTextOut::IconNote), CZubTextOut::DialogResultOk);
  HandleErrorA(2);
  FlushErrorA();  // the buffer empties into nothing
  EXPECT_EQ(ZubL().GetBufferedErrorOut()->GetText(), "");
}

TEST_F(ErrorTest, OnlyTheLastDeferredErrorIsShownAtTheFlush) {
  HandleErrorA(12);
  // The later text replaces the earlier one in the buffer instead of being appended, so one write
  // arrives at the flush.
  HandleErrorA(2);
  EXPECT_TRUE(mError->mWrites.empty()) << "deferred errors wait for the flush";
  FlushErrorA();
  EXPECT_EQ(mError->mWrites, std::vector<std::string>{"Connection problem."});

  FlushErrorA();  // an empty buffer shows nothing
  EXPECT_EQ(mError->mWrites.size(), 1u);
}

TEST_F(ErrorTest, ADeferredCodeWithoutTextCancelsTheEarlierOne) {
  HandleErrorA(2);
  // A code missing from the table still overwrites the buffer, with an empty text, and the flush
  // then has nothing to write.
  HandleErrorA(999);
  FlushErrorA();
  EXPECT_TRUE(mError->mWrites.empty());
}

TEST_F(ErrorTest, WithoutABufferedOutputDeferredErrorsVanish) {
  ZubL().SetBufferedErrorOut(nullptr);
  HandleErrorA(2);
  FlushErrorA();
  EXPECT_TRUE(mError->mWrites.empty());
  EXPECT_TRUE(mError->mDialogs.empty());
}

TEST_F(ErrorTest, TheTableIsOneObjectForTheProcess) { EXPECT_EQ(&TextCodeTable(), &TextCodeTable()); }

}  // namespace
