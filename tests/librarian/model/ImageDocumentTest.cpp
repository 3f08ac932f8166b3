/*
 * Checks the undo of the image document and the edit operations on patch arrays. The document
 * holds a current array and an undo copy. CopyToUndoBuffer, called before a change, fills the copy
 * and makes it ready; Undo then exchanges the two, so a second Undo works as a redo. The edit
 * tests use bare arrays without a document and compare patch names, results and the ownership of
 * the patches.
 */
#include <gtest/gtest.h>

#include "librarian/model/ImageDocument.h"
#include "librarian/model/ParameterMid.h"
#include "tests/librarian/model/ModelTestSupport.h"

using namespace ModelTest;

namespace {

using Names_ = std::vector<std::string>;

class ImageDocumentTest : public ::testing::Test {
 protected:
  CConcreteParameterArray<CPatch>& Current() { return *mDocument.GetParameterArray(); }
  // Reaches into the undo data, so that a test can look at the copy without calling Undo.
  CConcreteParameterArray<CPatch>& UndoCopy() { return *mDocument.GetUndoData()->GetParameterArray(); }

  // Declared ahead of the document, so it is constructed before it and destroyed after it.
  CNoTemplate mNoTemplate;
  CImageDocument mDocument;
};

TEST_F(ImageDocumentTest, NothingToUndoAtFirst) {
  EXPECT_TRUE(Current().empty());
  EXPECT_TRUE(UndoCopy().empty());
  EXPECT_FALSE(mDocument.GetUndoReady(1));
  Fill(Current(), {"A"});
  // With no copy ready this must do nothing. Exchanging anyway would put the empty undo array in
  // place of A.
  mDocument.Undo();
  EXPECT_EQ(Names(Current()), Names_{"A"});
}

TEST_F(ImageDocumentTest, UndoAndRedoAlternate) {
  Fill(Current(), {"OLD", "KEEP"});
  Current().GetAt(0)->SetMemo(1, "old memo");
  // Has to come before the changes, since it stores the state Undo returns to.
  mDocument.CopyToUndoBuffer(1);
  EXPECT_TRUE(mDocument.GetUndoReady(1));
  Current().GetAt(0)->SetName("NEW");
  Current().GetAt(0)->SetMemo(1, "new memo");
  // The undo copy is a copy, not the same patches.
  EXPECT_EQ(Names(UndoCopy()), (Names_{"OLD", "KEEP"}));

  mDocument.Undo();
  EXPECT_EQ(Names(Current()), (Names_{"OLD", "KEEP"}));
  EXPECT_EQ(Current().GetAt(0)->GetMemo(1), "old memo");
  // Undo leaves the document ready, because the copy now holds the changed state for the redo.
  EXPECT_TRUE(mDocument.GetUndoReady(1));
  mDocument.Undo();
  EXPECT_EQ(Names(Current()), (Names_{"NEW", "KEEP"}));
  EXPECT_EQ(Current().GetAt(0)->GetMemo(1), "new memo");
  mDocument.Undo();
  EXPECT_EQ(Names(Current()), (Names_{"OLD", "KEEP"}));
}

TEST_F(ImageDocumentTest, UndoBringsBackDeletedAndAddedPatches) {
  Fill(Current(), {"A", "B", "C"});
  mDocument.CopyToUndoBuffer(1);
  // Deleting rows 0 and 2 leaves B, and the resize then adds three new patches. Undo must reverse
  // both the deletion and the growth.
  CParameterMid().EditDelete(Current(), {0, 2});
  Current().Resize(4);
  EXPECT_EQ(Names(Current()), (Names_{"B", "INIT PATCH", "INIT PATCH", "INIT PATCH"}));
  mDocument.Undo();
  EXPECT_EQ(Names(Current()), (Names_{"A", "B", "C"}));
}

TEST_F(ImageDocumentTest, TheParameterTypeDecides) {
  // Types 1 and 0 copy the patches. A copy for another type takes the readiness away, so that Undo
  // cannot bring back patches from before an unrelated change.
  const struct {
    int copyType;
    bool readyForPatches;
    bool undoes;
  } cases[] = {{1, true, true}, {0, true, true}, {2, false, false}, {-1, false, false}, {0x21, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copyType);
    Fill(Current(), {"BEFORE"});
    // Makes a valid copy first, so that the second call is seen either to keep undo ready or to
    // end it.
    mDocument.CopyToUndoBuffer(1);
    mDocument.CopyToUndoBuffer(c.copyType);
    Current().GetAt(0)->SetName("AFTER");
    EXPECT_EQ(mDocument.GetUndoReady(1), c.readyForPatches);
    // Type 0 is accepted for copying, yet asking whether 0 is ready gives false.
    EXPECT_FALSE(mDocument.GetUndoReady(0));
    EXPECT_FALSE(mDocument.GetUndoReady(2));
    mDocument.Undo();
    EXPECT_EQ(Names(Current()), Names_{c.undoes ? "BEFORE" : "AFTER"});
  }
}

TEST_F(ImageDocumentTest, ClearUndoReady) {
  Fill(Current(), {"BEFORE"});
  mDocument.CopyToUndoBuffer(1);
  mDocument.ClearUndoReady();
  Current().GetAt(0)->SetName("AFTER");
  mDocument.Undo();
  EXPECT_EQ(Names(Current()), Names_{"AFTER"});
}

// The edit primitives, each from the same ten patches P0 to P9 and a clipboard of two patches A and B.
struct EditCase {
  const char* what;
  enum { Copy, Delete, Insert, Replace, Exchange, Init } operation;
  std::vector<int> rows;  // for Insert: the position
  Names_ expectedArray;
  Names_ expectedClipboard;
  // Stays 0 except for Insert, the one operation whose result the loop takes: the number of
  // patches inserted.
  int expectedResult = 0;
};

Names_ Ten() { return {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}; }

TEST(EditTest, Operations) {
  // Copy and Replace follow the order of the list, so Replace with {9, 0} puts A into row 9 and B
  // into row 0. When rows outnumber the source it starts over: 4, 5, 6 get A, B, A. Delete counts
  // rows as they were before the call, so {7, 2, 7} removes P2 and P7. Exchange swaps just the
  // first and last row listed: {1, 8, 3} swaps 1 and 3 and leaves 8 alone.
  const EditCase cases[] = {
      {"copy in list order", EditCase::Copy, {5, 1}, Ten(), {"P5", "P1"}},
      {"copy nothing empties the clipboard", EditCase::Copy, {}, Ten(), {}},
      {"copy skips rows outside", EditCase::Copy, {3, 10, -1}, Ten(), {"P3"}},
      {"delete a row listed twice once",
       EditCase::Delete,
       {7, 2, 7},
       {"P0", "P1", "P3", "P4", "P5", "P6", "P8", "P9"},
       {"A", "B"}},
      {"delete every row", EditCase::Delete, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {}, {"A", "B"}},
      {"delete skips rows outside",
       EditCase::Delete,
       {10, 0},
       {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"},
       {"A", "B"}},
      {"insert at the start",
       EditCase::Insert,
       {0},
       {"A", "B", "P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"},
       {"A", "B"},
       2},
      {"insert in the middle",
       EditCase::Insert,
       {4},
       {"P0", "P1", "P2", "P3", "A", "B", "P4", "P5", "P6", "P7", "P8", "P9"},
       {"A", "B"},
       2},
      {"insert at the end",
       EditCase::Insert,
       {10},
       {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "A", "B"},
       {"A", "B"},
       2},
      {"replace uses the source cyclically",
       EditCase::Replace,
       {4, 5, 6},
       {"P0", "P1", "P2", "P3", "A", "B", "A", "P7", "P8", "P9"},
       {"A", "B"}},
      {"replace in list order",
       EditCase::Replace,
       {9, 0},
       {"B", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "A"},
       {"A", "B"}},
      {"replace without rows", EditCase::Replace, {}, Ten(), {"A", "B"}},
      {"exchange first and last listed",
       EditCase::Exchange,
       {1, 8, 3},
       {"P0", "P3", "P2", "P1", "P4", "P5", "P6", "P7", "P8", "P9"},
       {"A", "B"}},
      {"exchange one row", EditCase::Exchange, {4}, Ten(), {"A", "B"}},
      {"exchange without rows", EditCase::Exchange, {}, Ten(), {"A", "B"}},
      {"init",
       EditCase::Init,
       {2, 9},
       {"P0", "P1", "INIT PATCH", "P3", "P4", "P5", "P6", "P7", "P8", "INIT PATCH"},
       {"A", "B"}},
  };
  CNoTemplate noTemplate;
  const CParameterMid mid;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CConcreteParameterArray<CPatch> array;
    CConcreteParameterArray<CPatch> clipboard;
    Fill(array, Ten());
    Fill(clipboard, {"A", "B"});
    int result = 0;
    switch (c.operation) {
      case EditCase::Copy: mid.EditCopy(array, clipboard, c.rows); break;
      case EditCase::Delete: mid.EditDelete(array, c.rows); break;
      // An insert case must list a row, because front() on an empty list is undefined.
      case EditCase::Insert: result = mid.EditInsert(array, clipboard, c.rows.front()); break;
      case EditCase::Replace: mid.EditReplace(array, clipboard, c.rows); break;
      case EditCase::Exchange: mid.EditExchange(array, c.rows); break;
      case EditCase::Init: mid.EditInit(array, c.rows); break;
    }
    EXPECT_EQ(Names(array), c.expectedArray);
    EXPECT_EQ(Names(clipboard), c.expectedClipboard);
    EXPECT_EQ(result, c.expectedResult);
    // No two slots ever share a patch.
    std::vector<const CParameter*> all(array.begin(), array.end());
    all.insert(all.end(), clipboard.begin(), clipboard.end());
    // Sorting puts equal pointers next to each other, so one pass finds a patch held twice,
    // whether within one array or in both.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  }
}

TEST(EditTest, InsertIntoAnEmptyArray) {
  CNoTemplate noTemplate;
  CConcreteParameterArray<CPatch> array;
  CConcreteParameterArray<CPatch> source;
  Fill(source, {"X", "Y", "Z"});
  EXPECT_EQ(CParameterMid().EditInsert(array, source, 0), 3);
  EXPECT_EQ(Names(array), (Names_{"X", "Y", "Z"}));
  CConcreteParameterArray<CPatch> empty;
  // An empty source inserts nothing and reports 0.
  EXPECT_EQ(CParameterMid().EditInsert(array, empty, 1), 0);
  EXPECT_EQ(Names(array), (Names_{"X", "Y", "Z"}));
  // A position beyond the end is taken as the end, so the patches are appended.
  EXPECT_EQ(CParameterMid().EditInsert(array, source, 99), 3);
  EXPECT_EQ(Names(array), (Names_{"X", "Y", "Z", "X", "Y", "Z"}));
}

TEST(EditTest, CopiesAreIndependentOfTheirSource) {
  CNoTemplate noTemplate;
  CConcreteParameterArray<CPatch> array;
  CConcreteParameterArray<CPatch> clipboard;
  Fill(array, {"A", "B"});
  CParameterMid().EditCopy(array, clipboard, {1});
  clipboard.GetAt(0)->SetName("CHANGED");
  EXPECT_EQ(Names(array), (Names_{"A", "B"}));
  // Checks the other direction: after Replace, a change in the array must not reach the clipboard.
  CParameterMid().EditReplace(array, clipboard, {0});
  array.GetAt(0)->SetMemo(1, "memo");
  EXPECT_EQ(clipboard.GetAt(0)->GetMemo(1), "");
}

TEST(EditTest, AnArrayCanBeItsOwnSource) {
  CNoTemplate noTemplate;
  CConcreteParameterArray<CPatch> array;
  Fill(array, {"A", "B", "C"});
  // The rows must be copied before the target is emptied, as both are the same array here.
  CParameterMid().EditCopy(array, array, {2, 0});
  EXPECT_EQ(Names(array), (Names_{"C", "A"}));
  // The source is taken as it was before the call, C and A. Inserting them behind the first C
  // gives C, C, A, A, and the result is 2 although the array grows meanwhile.
  EXPECT_EQ(CParameterMid().EditInsert(array, array, 1), 2);
  EXPECT_EQ(Names(array), (Names_{"C", "C", "A", "A"}));
  // Each row is replaced by a copy of itself, so nothing may change. Deleting a patch before
  // copying it would break this.
  CParameterMid().EditReplace(array, array, {0, 1, 2, 3});
  EXPECT_EQ(Names(array), (Names_{"C", "C", "A", "A"}));
}

}  // namespace
