/*
 * Exercises TVMBook, the widget that divides text lines into screens through its Book() model and
 * paints them into an RGB888 picture. The tests cover its defaults and two designs, how size and
 * page count set the model's wrap width and screen lines, and which setters mark the picture
 * dirty. They also cover page turns and signals, chunked loading with a threaded division, mouse
 * selection and marks, cursor zones, the wheel, and the speed-reading overlay. Events are
 * delivered synchronously with sendEvent, and work finished later is awaited by spinning the event
 * loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

#include "reader/VMBook.h"

namespace vellumar {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Runs the event loop until `done` holds or `timeoutMs` passes.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

std::vector<std::string> NumberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back("line " + std::to_string(i) + " \xD6\xD0\xCE\xC4");  // 中文
    }
    return lines;
}

// A reading book of the reading window's design, shown off screen.
struct VMBookFixture : ::testing::Test {
    // A new book has layout off, so the fixture turns it on only after the 800x600 reading-design
    // book is sized and shown.
    VMBookFixture() {
        ApplyVMBook2Design(book);
        book.resize(kWidth, kHeight);
        book.show();
        book.SetLayoutEnabled(true);
    }

    // button is the button that changed; held is the set of buttons down after the event. So a
    // release carries LeftButton with NoButton held.
    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
        QPointF at(x, y);
        QMouseEvent event(type, at, book.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&book, &event);
    }
    // A drag sends a single move between press and release, straight to the end point.
    void Drag(int x1, int y1, int x2, int y2) {
        Mouse(QEvent::MouseButtonPress, x1, y1, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, x2, y2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, x2, y2, Qt::LeftButton, Qt::NoButton);
    }
    int LineMiddle(int line) const {
        return book.MarginTop() + line * (book.LineHeight() + book.LineSpace()) +
               book.LineHeight() / 2;
    }

    TVMBook book;
};

TEST(VMBookTest, ConstructedWithThePublishedDefaults) {
    TVMBook book;
    EXPECT_TRUE(book.ShowRingBinder());
    EXPECT_FALSE(book.ShowHoles());
    EXPECT_TRUE(book.ShowLines());
    EXPECT_TRUE(book.ShowMargin());
    EXPECT_FALSE(book.ShowPageCnt());
    EXPECT_EQ(book.PaperColor(), 0xFFFFFFu);
    EXPECT_EQ(book.LineSpace(), 3);
    EXPECT_EQ(book.PageShows(), 1);
    EXPECT_EQ(book.LineColor(), 0xF6ACA5u);
    EXPECT_EQ(book.MarginPosition(), 20);
    EXPECT_EQ(book.MarginWhere(), TMarginWhere::mwTop);
    EXPECT_EQ(book.MarginColor(), 0x8F8FFFu);
    EXPECT_EQ(book.HolePosition(), 60);
    EXPECT_EQ(book.BinderColor(), 0x000080u);
    EXPECT_EQ(book.MarginLeft(), 20);
    EXPECT_EQ(book.MarginRight(), 20);
    EXPECT_EQ(book.MarginTop(), 20);
    EXPECT_EQ(book.MarginBottom(), 20);
    EXPECT_EQ(book.Title(), "THIS IS TITLE");
    EXPECT_EQ(book.TimerInter(), 1000);
    // TimerInter counts characters a minute: 1000 gives 60000 / 1000 = 60 ms a step.
    EXPECT_EQ(book.Speed().StepsPerTick(), 1);
    EXPECT_EQ(book.Speed().Interval(), 60);
    EXPECT_FALSE(book.TimerEnabled());
    EXPECT_EQ(book.TimerDisTp(), TTimerDisTp::tdCover);
    EXPECT_EQ(book.FlashReadTp(), TFlashReadTp::frNone);
    EXPECT_TRUE(book.FontSmooth());
    ASSERT_EQ(book.Lines().Size(), 1u);
    EXPECT_EQ(book.Lines().Line(0), "VMBook");
    EXPECT_TRUE(book.Dirty());
    EXPECT_FALSE(book.LayoutEnabled());
    EXPECT_GT(book.LineHeight(), 0);
}

TEST(VMBookTest, DesignsOfTheReadingBookAndThePreview) {
    TVMBook reading;
    ApplyVMBook2Design(reading);
    EXPECT_EQ(reading.PageShows(), 2);
    EXPECT_TRUE(reading.ShowPageCnt());
    EXPECT_EQ(reading.Font().height, -20);
    EXPECT_EQ(reading.LineHeight(), 20);
    EXPECT_EQ(reading.MarginLeft(), 10);
    EXPECT_EQ(reading.MarginRight(), 30);
    EXPECT_EQ(reading.MarginTop(), 45);
    EXPECT_EQ(reading.MarginBottom(), 30);
    EXPECT_EQ(reading.MarginPosition(), 40);

    TVMBook preview;
    ApplyVMBook1Design(preview);
    EXPECT_EQ(preview.PageShows(), 1);
    EXPECT_FALSE(preview.ShowLines());
    EXPECT_FALSE(preview.ShowMargin());
    EXPECT_EQ(preview.PaperColor(), 0xAAFFFFu);
    EXPECT_EQ(preview.LineSpace(), 10);
    EXPECT_EQ(preview.MarginLeft(), 40);
    EXPECT_EQ(preview.MarginPosition(), 80);
    EXPECT_TRUE(preview.Font().fixedPitch);
}

TEST_F(VMBookFixture, GeometryGivesTheModelItsColumnAndScreenLines) {
    const int pitch = book.LineHeight() + book.LineSpace();
    // With a pitch of 23, (600 - 45 - 30) / 23 = 22 lines a page. Two pages give 44 screen lines,
    // each 800 / 2 - 40 = 360 pixels wide; one page gives 760 pixels.
    const int perPage = (kHeight - 45 - 30) / pitch;
    EXPECT_EQ(book.Book().WrapWidth(), kWidth / 2 - 10 - 30);
    EXPECT_EQ(book.Book().ScreenLines(), 2 * perPage);

    book.SetPageShows(1);
    EXPECT_EQ(book.Book().WrapWidth(), kWidth - 10 - 30);
    EXPECT_EQ(book.Book().ScreenLines(), perPage);

    // Regression: three pages divided screens for three columns while two were drawn, so a
    // third of the book was never shown.
    book.SetPageShows(3);
    EXPECT_EQ(book.Book().WrapWidth(), kWidth / 2 - 10 - 30);
    EXPECT_EQ(book.Book().ScreenLines(), 2 * perPage);
    book.SetPageShows(1);

    // 525 = 22 * 23 + 19, so 69 more pixels make 594 / 23 = 25 lines, exactly three more.
    book.resize(kWidth, kHeight + 3 * pitch);  // a resize lays the book out again
    EXPECT_EQ(book.Book().ScreenLines(), perPage + 3);
    EXPECT_TRUE(book.Dirty());
}

// Each case renders first, so Dirty starts false. The cases run in order on one book, so each
// "same" value must be what the earlier cases and the design left. The timer settings draw
// nothing, so a new value leaves the picture clean.
TEST_F(VMBookFixture, SettersRedrawOnlyWhenTheValueChanges) {
    struct Case {
        const char* what;
        std::function<void()> same;
        std::function<void()> changed;
        bool redraws;
    };
    const Case cases[] = {
        {"ShowRingBinder", [&] { book.SetShowRingBinder(true); },
         [&] { book.SetShowRingBinder(false); }, true},
        {"ShowHoles", [&] { book.SetShowHoles(false); }, [&] { book.SetShowHoles(true); }, true},
        {"PaperColor", [&] { book.SetPaperColor(0xFFFFFF); }, [&] { book.SetPaperColor(0xAAFFFF); },
         true},
        {"LineSpace", [&] { book.SetLineSpace(3); }, [&] { book.SetLineSpace(5); }, true},
        {"MarginTop", [&] { book.SetMarginTop(45); }, [&] { book.SetMarginTop(50); }, true},
        {"Title", [&] { book.SetTitle(book.Title()); }, [&] { book.SetTitle("/b/story.txt"); },
         true},
        {"BinderColor", [&] { book.SetBinderColor(0x000080); },
         [&] { book.SetBinderColor(0x123456); }, true},
        {"FlashReadTp", [&] { book.SetFlashReadTp(TFlashReadTp::frNone); },
         [&] { book.SetFlashReadTp(TFlashReadTp::frSaw); }, true},
        {"TimerInter", [&] { book.SetTimerInter(1000); }, [&] { book.SetTimerInter(1200); }, false},
        {"TimerDisTp", [&] { book.SetTimerDisTp(TTimerDisTp::tdCover); },
         [&] { book.SetTimerDisTp(TTimerDisTp::tdLine); }, false},
    };
    for (const Case& c : cases) {
        book.RenderIfDirty();
        c.same();
        EXPECT_FALSE(book.Dirty()) << c.what << " set to its own value";
        c.changed();
        EXPECT_EQ(book.Dirty(), c.redraws) << c.what;
    }
    EXPECT_EQ(book.Speed().Interval(), 50);  // 1200 characters a minute: a step every 50 ms
}

TEST_F(VMBookFixture, PictureIsRenderedOnlyWhenDirty) {
    book.SetLines(NumberedLines(10));
    book.RenderIfDirty();
    ASSERT_FALSE(book.Dirty());
    // copy() detaches the reference image, so the scribble written below through ScanLine does not
    // reach it.
    const QImage rendered = book.Picture().Image().copy();
    std::uint8_t* row = book.Picture().ScanLine(kHeight / 2);
    row[3 * (kWidth / 4)] ^= 0xFF;  // a scribble the next render must not keep

    // A clean book must skip rendering, keeping the scribble. Turning ShowLines off and back on
    // leaves the setting unchanged but marks the book dirty, and the full redraw must equal the
    // first picture.
    book.RenderIfDirty();
    EXPECT_NE(book.Picture().Image(), rendered) << "a clean picture is not rendered again";
    book.SetShowLines(false);
    book.SetShowLines(true);
    book.RenderIfDirty();
    EXPECT_EQ(book.Picture().Image(), rendered);
    EXPECT_EQ(book.Picture().Width(), kWidth);
    EXPECT_EQ(book.Picture().Height(), kHeight);
}

TEST_F(VMBookFixture, LinesTurnsAndEventsReachTheHost) {
    int changes = 0;
    int divisions = 0;
    QObject::connect(&book, &TVMBook::changed, [&] { ++changes; });
    QObject::connect(&book, &TVMBook::divPages, [&] { ++divisions; });

    book.SetLines(NumberedLines(200));
    EXPECT_EQ(changes, 1);
    // Division reports its end through divPages only after the event loop runs, so PageCount is
    // read after the first signal.
    ASSERT_TRUE(ProcessEventsUntil([&] { return divisions > 0; }));
    const std::int64_t screens = book.Book().PageCount();
    ASSERT_GT(screens, 2);
    // Display lines carry their CR LF.
    EXPECT_EQ(book.Book().DisplayLines().front(), "line 0 \xD6\xD0\xCE\xC4\r\n");

    book.RenderIfDirty();
    // CurPage is 1-based and starts at 1. A relative turn returns 1 when it moves and 0 when it is
    // refused, and a refused turn leaves CurPage unchanged.
    EXPECT_EQ(book.TurnPage(1, PageMove::Relative), 1);
    EXPECT_TRUE(book.Dirty());
    EXPECT_EQ(book.Book().CurPage(), 2);
    EXPECT_EQ(book.TurnPage(0, PageMove::FromEnd), 0);  // the last screen; returns its index
    EXPECT_EQ(book.Book().CurPage(), screens);
    EXPECT_EQ(book.TurnPage(1, PageMove::Relative), 0) << "no screen after the last";
    EXPECT_EQ(book.Book().CurPage(), screens);

    // Lines changed in place reach the book through the change events.
    book.Lines().Append("one more");
    EXPECT_EQ(changes, 2);
}

// A large book arrives in chunks: the first layout cannot wait for the lines the division
// needs to reach the reading position, so the division's end brings the right screen.
TEST_F(VMBookFixture, ABookLoadedInChunksEndsAtTheScreenOfTheReadingPosition) {
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) {
        lines.push_back("paragraph " + std::to_string(i) + std::string(120, 'x'));
    }
    const std::size_t firstChunk = 200;
    int divisions = 0;
    QObject::connect(&book, &TVMBook::divPages, [&] { ++divisions; });
    book.Book().SetThreaded(true);
    // The lines are filled with the silent calls. The change is announced once by TextChanged,
    // after the start offset is in place, while loading is on.
    book.SetLoading(true);
    book.Lines().AssignSilently({lines.begin(), lines.begin() + firstChunk});
    // The first byte of the first chunk's last line, 1-based. "paragraph 199" and 120 x's make 133
    // bytes, so with CR LF, target = TextSize - 135 + 1.
    const std::int64_t target =
        book.Lines().TextSize() - static_cast<std::int64_t>(lines[firstChunk - 1].size() + 2) + 1;
    book.Book().SetStartOffset(target);
    book.TextChanged();
    book.Lines().AppendSilently(std::vector<std::string>(lines.begin() + firstChunk, lines.end()));
    book.SetLoading(false);

    // Waits until at least one division has signalled and none is running. The extra processEvents
    // delivers anything queued by the division's end.
    ASSERT_TRUE(ProcessEventsUntil([&] { return divisions > 0 && !book.Book().Dividing(); }));
    QApplication::processEvents();
    const TBookText& model = book.Book();
    // The current screen must hold target: it starts at or before it, and the next screen starts
    // after it. The start offset itself is kept.
    EXPECT_LE(model.PageStarts(model.CurPage()), target);
    EXPECT_GT(model.PageStarts(model.CurPage() + 1), target);
    EXPECT_EQ(model.StartOffset(), target);
}

TEST_F(VMBookFixture, DraggingSelectsAndCopiesTheText) {
    book.SetLines({"first line", "second line", "third"});
    book.RenderIfDirty();
    // left lies one pixel inside the left margin.
    const int left = book.MarginLeft() + 1;
    const int farRight = kWidth / 2 - 5;  // right of the left column, still on the left page

    // A press and release on one spot shows nothing and copies the whole screen.
    Drag(left, LineMiddle(0), left, LineMiddle(0));
    EXPECT_FALSE(book.SelVisible());
    // With no selection, both SelLength and SelStartKey are -1.
    EXPECT_EQ(book.SelLength(), -1);
    EXPECT_EQ(book.SelStartKey(), -1);
    EXPECT_EQ(book.GetSelText(), "first line\r\nsecond line\r\nthird\r\n");

    Drag(left, LineMiddle(1), farRight, LineMiddle(1));
    EXPECT_TRUE(book.SelVisible());
    EXPECT_TRUE(book.Dirty());
    book.RenderIfDirty();
    EXPECT_EQ(book.SelText(), "second line\r\n");
    EXPECT_EQ(book.GetSelText(), "second line\r\n");
    EXPECT_EQ(book.SelStartKey(), 14);  // offset 13 of its first byte, plus one
    // 13 bytes is the 11 of "second line" plus CR LF.
    EXPECT_EQ(book.SelLength(), 13);

    // A page turn hides the selection at once, before any paint: copy takes the screen.
    book.TurnPage(1, PageMove::Relative);
    EXPECT_EQ(book.GetSelText(), "first line\r\nsecond line\r\nthird\r\n");
    Drag(left, LineMiddle(1), farRight, LineMiddle(1));
    book.RenderIfDirty();

    // Dragging upwards gives the same selection in reading order.
    Drag(farRight, LineMiddle(1), left, LineMiddle(1));
    book.RenderIfDirty();
    EXPECT_EQ(book.SelText(), "second line\r\n");

    // The selected bytes are replaced, the rest of the screen stays.
    book.ReplaceSelection("2nd\r\n");
    EXPECT_FALSE(book.SelVisible());
    EXPECT_EQ(book.Lines().Text(), "first line\r\n2nd\r\nthird\r\n");

    // A left press hides a shown selection.
    Drag(left, LineMiddle(0), farRight, LineMiddle(0));
    ASSERT_TRUE(book.SelVisible());
    // Only a press is sent; the selection must vanish before any release.
    Mouse(QEvent::MouseButtonPress, left, LineMiddle(2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(book.SelVisible());
}

TEST_F(VMBookFixture, AMarkOverTheSelectionShowsBehindItsText) {
    book.SetFontSmooth(false);
    book.SetLines({"abcdefghij", "klmnopqrst"});
    book.RenderIfDirty();
    const int left = book.MarginLeft() + 1;
    Drag(left, LineMiddle(1), kWidth / 2 - 5, LineMiddle(1));
    book.RenderIfDirty();
    ASSERT_EQ(book.SelText(), "klmnopqrst\r\n");

    // What the yellow pen command does.
    book.Book().AddMark(0, "penmark");
    // The entry holds 14 and 12, which match the selection's start key and length for these lines,
    // and the 0 passed to AddMark.
    EXPECT_EQ(book.Book().MarkEntries(), std::vector<std::string>{"14=0?12?penmark"});
    book.SetSelVisible(false);
    book.Book().LayoutPage();
    book.RenderIfDirty();
    const QImage& picture = book.Picture().Image();
    const int y = book.MarginTop() + book.LineHeight() + book.LineSpace() + 1;
    EXPECT_EQ(picture.pixelColor(left, y), QColor(255, 255, 0)) << "yellow behind the k";
    EXPECT_EQ(picture.pixelColor(left, book.MarginTop() + 1), QColor(Qt::white));
}

TEST_F(VMBookFixture, TurnZonesWheelAndClicks) {
    int clicks = 0;
    std::vector<int> wheel;
    QObject::connect(&book, &TVMBook::clicked, [&] { ++clicks; });
    QObject::connect(&book, &TVMBook::wheelTurned,
                     [&](int direction) { wheel.push_back(direction); });

    struct Case {
        int x;
        CursorZone zone;
        Qt::CursorShape shape;
    };
    // Ten pixels from either edge are the turn zones, with a bitmap hand cursor; the middle gets
    // the ordinary arrow.
    const Case cases[] = {
        {10, CursorZone::LeftTurn, Qt::BitmapCursor},
        {kWidth - 10, CursorZone::RightTurn, Qt::BitmapCursor},
        {kWidth / 2, CursorZone::Inside, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        Mouse(QEvent::MouseMove, c.x, kHeight / 2, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(book.Zone(), c.zone) << c.x;
        EXPECT_EQ(book.cursor().shape(), c.shape) << c.x;
    }
    // A press in the right turn zone swaps the cursor's pixmap, and the release counts as one
    // click.
    Mouse(QEvent::MouseButtonPress, kWidth - 10, 100, Qt::LeftButton, Qt::LeftButton);
    const QPixmap pressed = book.cursor().pixmap();
    Mouse(QEvent::MouseButtonRelease, kWidth - 10, 100, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(pressed.toImage(), book.cursor().pixmap().toImage()) << "the hand goes down";

    // A delta of -120 gives direction 1 and +120 gives -1. The two -60 deltas add up to one notch,
    // so they give a single 1, not two.
    for (int delta : {-120, 120, -60, -60}) {
        QWheelEvent event(QPointF(100, 100), book.mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&book, &event);
    }
    EXPECT_EQ(wheel, (std::vector<int>{1, -1, 1}));
}

TEST_F(VMBookFixture, SpeedReadingDrawsOverThePictureAndStopsAtTheEnd) {
    book.SetLines({"abcdefghij", "klmnopqrst"});
    book.RenderIfDirty();
    const QImage rendered = book.Picture().Image().copy();

    book.SetTimerInter(60000);  // 11 steps every 11 ms
    book.SetTimerEnabled(true);
    // The picture must stay as rendered while the grabbed window differs, so the cursor's cover is
    // drawn over the picture at paint time. The grab is converted to the picture's RGB888 format
    // so the two can be compared.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !book.Speed().Overlay().empty(); }));
    EXPECT_EQ(book.Picture().Image(), rendered) << "the cursor never draws into the picture";
    const QImage shown = book.grab().toImage().convertToFormat(QImage::Format_RGB888);
    EXPECT_NE(shown, rendered) << "the window shows the cover over the picture";

    // One screen only: the refused turn at its end stops the reading.
    EXPECT_TRUE(ProcessEventsUntil([&] { return !book.TimerEnabled(); }));
}

}  // namespace
}  // namespace vellumar
