/*
 * Implements the TVMBook widget, which draws a book screen into an off-screen picture and shows
 * it. It also handles pointer selection and page-turn zones and drives a timed speed-reading
 * cursor. The text lives in the line list lines_, and the TBookText model divides it into pages
 * with character widths measured here. Change hooks on the list stop the division and reset the
 * model unless a chunked load is running. Setters store a value and, only when it changed, hide
 * the selection and either redraw or rebuild the geometry. Painting renders the picture only while
 * dirty_ is set, then draws the speed-reading overlay over it.
 */
#include "reader/VMBook.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "book/CanvasTextMetrics.h"
#include "book/CodePointWidths.h"
#include "platform/CodePage.h"
#include "platform/qt/QtUiDispatcher.h"
#include "reader/BookName.h"
#include "reader/HandCursors.h"

namespace vellumar {
namespace {

// One wheel notch in angleDelta units (eighths of a degree), Qt's standard step.
constexpr int kWheelNotch = 120;
// The starting font for both text and title, until a design or SetFont replaces it.
const FontSpec kDefaultFont{"MS Sans Serif", -11};

// Assigns only when the value differs and reports whether it did, so each setter skips redraw and
// geometry work for an unchanged value.
template <typename T>
bool Store(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

}  // namespace

// With no dispatcher given, the view makes and owns a QtUiDispatcher. ownDispatcher_ must be
// declared before dispatcher_, and the picture and smoothing before the renderer, because each is
// initialised from the one before.
TVMBook::TVMBook(QWidget* parent, IUiDispatcher* dispatcher)
    : QWidget(parent),
      ownDispatcher_(dispatcher == nullptr ? std::make_unique<QtUiDispatcher>() : nullptr),
      dispatcher_(dispatcher == nullptr ? ownDispatcher_.get() : dispatcher),
      picture_(1, 1),
      measure_(1, 1),
      smoothing_(picture_),
      renderer_(picture_, smoothing_) {
    look_.font = kDefaultFont;
    look_.titleFont = kDefaultFont;
    setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers the whole control
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    // The placeholder line goes in without hooks, because the model that would receive them is
    // created next. The hooks are installed only once model_ exists, since both call into it.
    lines_.AssignSilently({"VMBook"});
    model_ = std::make_unique<TBookText>(*this, *dispatcher_);
    model_->SetSourceLines(&lines_);
    // While Loading() is true neither hook acts, so appended chunks neither stop the division nor
    // reset the book; SetLoading(false) ends the load instead.
    lines_.SetChangeHooks(
        [this] {
            if (!Loading()) {
                model_->StopDivision();
            }
        },
        [this] {
            if (!Loading()) {
                TextChanged();
            }
        });

    timer_.setInterval(speed_.Interval());
    connect(&timer_, &QTimer::timeout, this, &TVMBook::OnTimerTick);

    // SetFont derives the line height, sets every canvas font and measures character widths
    // through model_, so it has to follow the model's creation.
    SetFont(kDefaultFont);
    dirty_ = true;
}

TVMBook::~TVMBook() {
    // The timer stops first so no tick reaches a half-destroyed view. The hooks are cleared next
    // so that nothing calls into the model while it goes.
    timer_.stop();
    lines_.SetChangeHooks({}, {});
    model_.reset();  // stops a running division before the lines and flags go
}

// --- properties -------------------------------------------------------------------------------

void TVMBook::SetShowRingBinder(bool show) {
    // Options that move where text is drawn also hide the selection, because its screen positions
    // would no longer match; colour-only options just redraw.
    if (Store(look_.showRingBinder, show)) {
        HideSelection();
        Redraw();
    }
}

void TVMBook::SetShowHoles(bool show) {
    if (Store(showHoles_, show)) {
        Redraw();
    }
}

void TVMBook::SetShowLines(bool show) {
    if (Store(look_.showLines, show)) {
        HideSelection();
        Redraw();
    }
}

void TVMBook::SetShowMargin(bool show) {
    if (Store(look_.showMargin, show)) {
        HideSelection();
        Redraw();
    }
}

void TVMBook::SetShowPageCnt(bool show) {
    if (Store(look_.showPageCnt, show)) {
        Redraw();
    }
}

void TVMBook::SetPaperColor(Color color) {
    if (Store(look_.paperColor, color)) {
        // The smoothing keeps its own paper and ink colours, so a new paper colour is passed on to
        // it.
        smoothing_.SetColors(color, look_.font.color);
        Redraw();
    }
}

void TVMBook::SetLineSpace(int space) {
    // Spacing, pages shown and margins change how wide a column is and how many lines fit, so they
    // rebuild the page geometry.
    if (Store(geometry_.lineSpace, space)) {
        GeometryChanged();
    }
}

void TVMBook::SetPageShows(int pages) {
    if (Store(geometry_.pageShows, pages)) {
        GeometryChanged();
    }
}

void TVMBook::SetLineColor(Color color) {
    if (Store(look_.lineColor, color)) {
        Redraw();
    }
}

void TVMBook::SetMarginPosition(int position) {
    if (Store(look_.marginPosition, position)) {
        GeometryChanged();
    }
}

void TVMBook::SetMarginWhere(TMarginWhere where) {
    if (Store(marginWhere_, where)) {
        HideSelection();
        Redraw();
    }
}

void TVMBook::SetMarginColor(Color color) {
    if (Store(look_.marginColor, color)) {
        Redraw();
    }
}

void TVMBook::SetHolePosition(int position) {
    if (Store(holePosition_, position)) {
        Redraw();
    }
}

void TVMBook::SetBinderColor(Color color) {
    if (Store(binderColor_, color)) {
        Redraw();
    }
}

void TVMBook::SetMarginLeft(int margin) {
    if (Store(geometry_.marginLeft, margin)) {
        GeometryChanged();
    }
}

void TVMBook::SetMarginRight(int margin) {
    if (Store(geometry_.marginRight, margin)) {
        GeometryChanged();
    }
}

void TVMBook::SetMarginTop(int margin) {
    if (Store(geometry_.marginTop, margin)) {
        GeometryChanged();
    }
}

void TVMBook::SetMarginBottom(int margin) {
    if (Store(geometry_.marginBottom, margin)) {
        GeometryChanged();
    }
}

void TVMBook::SetTitle(const std::string& title) {
    if (Store(look_.title, title)) {
        Redraw();
    }
}

std::string TVMBook::TitleText() const {
    // The title is stored as raw name bytes and decoded to UTF-8 the way the book's text is.
    return BookNameText(look_.title, bookEncoding_, CodePage::Running());
}

void TVMBook::SetTitleFont(const FontSpec& font) {
    if (Store(look_.titleFont, font)) {
        Redraw();
    }
}

void TVMBook::SetTimerInter(int charactersPerMinute) {
    // An unchanged speed leaves the running timer untouched.
    if (charactersPerMinute == speed_.TimerInter()) {
        return;
    }
    speed_.SetTimerInter(charactersPerMinute);
    // On an active QTimer, setInterval restarts it with the new interval.
    timer_.setInterval(speed_.Interval());
}

void TVMBook::SetTimerEnabled(bool enabled) {
    // SpeedReading reports whether the state actually changed; a repeated request leaves the timer
    // as it is.
    if (!speed_.SetTimerEnabled(enabled)) {
        return;
    }
    if (enabled) {
        timer_.start(speed_.Interval());
    } else {
        timer_.stop();
    }
}

void TVMBook::SetTimerDisTp(TTimerDisTp display) {
    speed_.SetTimerDisTp(display);
}

// Lines given whole come from no preparation this book knows the shape of: a following
// `NoteChunk` tells it when they do.
void TVMBook::SetLines(std::vector<std::string> lines) {
    textWhole_ = true;
    sourceKnown_ = false;
    source_ = {};
    // Edits recorded against an earlier text no longer apply to the new one.
    edits_.Clear();
    lines_.Assign(std::move(lines));  // its change hooks stop the division and reset the book
    HideSelection();
    UpdateGeometry();
    Redraw();
}

void TVMBook::SetFontSmooth(bool smooth) {
    if (Store(look_.fontSmooth, smooth)) {
        Redraw();
    }
}

void TVMBook::SetFlashReadTp(TFlashReadTp guide) {
    // The guide is copied into the look only when the speed reader accepted the change, so the
    // renderer and the reader agree.
    if (speed_.SetFlashReadTp(guide)) {
        look_.guide = guide;
        Redraw();
    }
}

void TVMBook::SetFont(const FontSpec& font) {
    look_.font = font;
    // The line height is the larger absolute value of the two, since either may be negative; a
    // Size() of -20 with height 0 gives 20.
    geometry_.lineHeight = std::max(std::abs(font.Size()), std::abs(font.height));
    picture_.SetFont(font);
    measure_.SetFont(font);
    smoothing_.SetFont(font);
    smoothing_.SetColors(look_.paperColor, font.color);
    MeasureChars();
    UpdateGeometry();
    Redraw();
}

void TVMBook::SetLayoutEnabled(bool enabled) {
    // exchange returns the previous state, so an unchanged flag does nothing. Disabling only
    // clears the flag, without stopping a division. Enabling starts the division, lays out the
    // current page and redraws.
    if (layoutEnabled_.exchange(enabled) == enabled || !enabled) {
        return;
    }
    model_->StartDivision();
    model_->LayoutPage();
    Redraw();
}

// --- geometry, pages and text -----------------------------------------------------------------

PageGeometry TVMBook::Geometry() const {
    // geometry_ holds margins and spacing; the widget's current size is filled in on every call.
    PageGeometry geometry = geometry_;
    geometry.width = width();
    geometry.height = height();
    return geometry;
}

void TVMBook::Redraw() {
    // This marks the picture stale and schedules a paint. The render itself happens in paintEvent,
    // so several changes before a paint cost a single render.
    dirty_ = true;
    update();
}

void TVMBook::UpdateGeometry() {
    // The pages the render draws (one or two), whatever `PageShows` holds: a screen divided for
    // more pages than are drawn would skip the text of the pages never shown.
    PageGeometry geometry = Geometry();
    model_->SetGeometry(geometry.ColumnWidth(), geometry.Pages() * geometry.LinesPerPage());
    HideSelection();
}

std::int64_t TVMBook::TurnPage(std::int64_t index, PageMove mode) {
    // The result is passed back to the caller; OnTimerTick reads 0 as no turn made.
    std::int64_t result = model_->GotoPage(index, false, mode);
    HideSelection();
    speed_.ResetCursor();
    Redraw();
    return result;
}

void TVMBook::TextChanged() {
    // The selection is forgotten rather than hidden, because its positions refer to the old text.
    model_->Reset();
    selection_.Forget();
    speed_.ResetCursor();
    Redraw();
    emit changed();
}

void TVMBook::MeasureChars() {
    const CodePage& page = model_->Encoding();
    CharWidthTable table = MeasureCharWidths(measure_, look_.font, page);
    // UTF-8 books measure their narrow characters through it, GBK and Big5 books their
    // double-byte characters.
    if (page.IsSingleByte()) {
        narrow_.reset();
    } else if (narrow_ == nullptr || !(narrowFont_ == look_.font)) {
        // The division thread measures too: it gets metrics of its own rather than the canvas
        // the user-interface thread draws and hit-tests with.
        narrowFont_ = look_.font;
        narrow_ = std::make_shared<CodePointWidths>(
            [metrics = QFontMetrics(ToQFont(look_.font))](std::string_view utf8) {
                return metrics.horizontalAdvance(
                    QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
            });
    }
    // narrow_ is null for single-byte pages; otherwise it is shared with the model for measuring
    // by code point.
    model_->SetWidths(table.widths, table.wide, narrow_);
}

void TVMBook::SetEncoding(const CodePage& page) {
    // Code pages are compared by address: the same object means there is nothing to redo.
    if (&page == &model_->Encoding()) {
        return;
    }
    // The model, the selection and the speed reader each read bytes in this page, so all three get
    // it before the widths are remeasured.
    model_->SetEncoding(page);
    selection_.SetEncoding(page);
    speed_.SetEncoding(page);
    MeasureChars();
}

void TVMBook::SetBookEncoding(BookEncoding encoding) {
    // The encoding is kept for decoding the title; the held code page is the form the text is
    // stored in.
    bookEncoding_ = encoding;
    SetEncoding(HeldCodePage(encoding));
}

void TVMBook::GeometryChanged() {
    HideSelection();
    UpdateGeometry();
    Redraw();
}

void TVMBook::OnDivPages() {
    // A book loaded in chunks is first laid out while its division still waits for lines, and
    // may then show a screen just before the reading position. Now that the page table is
    // whole, show the screen that holds it. (An inline division is laid out right after this.)
    TBookText& book = *model_;
    if (LayoutEnabled() && book.Threaded() && !book.Dividing() && book.PageCount() > 0 &&
        book.PageOfOffset(book.StartOffset()) != book.CurPage()) {
        book.LayoutPage();
        HideSelection();
        speed_.ResetCursor();
        Redraw();
    }
    // divPages is emitted whether or not the screen moved.
    emit divPages();
}

// --- selection ----------------------------------------------------------------------------------

void TVMBook::HideSelection() {
    selection_.SetVisible(false);
}

std::optional<ScreenPosition> TVMBook::HitTest(int x, int y) const {
    // Hit tests measure with measure_, the user-interface thread's canvas, and not with the
    // division thread's metrics.
    CanvasTextMetrics metrics(measure_, look_.font, model_->Encoding());
    return vellumar::HitTest(Geometry(), model_->DisplayLines(), metrics, model_->Encoding(), x, y);
}

void TVMBook::SetSelVisible(bool visible) {
    // Redraws only when the visibility actually changed.
    if (selection_.SetVisible(visible)) {
        Redraw();
    }
}

std::string TVMBook::GetSelText() const {
    // From the selection's current state, not the last render: a selection hidden since then
    // (a page turn before the next paint) must not be copied.
    return selection_.GetSelText(model_->DisplayLines());
}

std::int64_t TVMBook::SelStartKey() const {
    // The key counts from where the current screen starts in the text.
    return selection_.SelStartKey(model_->PageStarts(model_->CurPage()), model_->DisplayLines());
}

std::int64_t TVMBook::SelLength() const {
    return selection_.SelLength(model_->DisplayLines());
}

MarkSelection TVMBook::Selection() const {
    return {SelStartKey(), SelLength()};
}

void TVMBook::ReplaceSelection(std::string_view text) {
    // The selection rewrites the screen's text, and the model puts that screen back into the book
    // and reports the lines that changed. Only a real change is recorded: one line replaced by two
    // gives removed 1, added 2.
    std::string screen = selection_.ReplaceSelection(model_->DisplayLines(), text);
    const LinesReplaced change = model_->ReplacePageText(screen);
    if (change.removed > 0 || change.added > 0) {
        edits_.Add(change.first, change.removed, change.added);
    }
    HideSelection();
    speed_.ResetCursor();
    Redraw();
}

void TVMBook::BeginPreparedText() {
    // A preparation fills the book in chunks, so the text is not whole and its source shape is
    // unknown until the last NoteChunk.
    textWhole_ = false;
    sourceKnown_ = false;
    source_ = {};
    edits_.Clear();
}

void TVMBook::NoteChunk(SourceChunk chunk, bool cutLong, bool last) {
    // cutLong keeps the value given with the latest chunk.
    source_.cutLong = cutLong;
    source_.chunks.push_back(chunk);
    // Only the last chunk marks the text whole and its source known.
    if (last) {
        textWhole_ = true;
        sourceKnown_ = true;
    }
}

// --- painting -----------------------------------------------------------------------------------

void TVMBook::RenderIfDirty() {
    if (dirty_) {
        RenderPicture();
        dirty_ = false;
    }
}

void TVMBook::RenderPicture() {
    // Each render first takes the smoothing font and colours from the look, so the picture always
    // uses the current ones.
    smoothing_.SetFont(look_.font);
    smoothing_.SetColors(look_.paperColor, look_.font.color);
    // OrderForRender has to run before Start and End are read.
    selection_.OrderForRender();
    ScreenPosition start = selection_.Start();
    ScreenPosition end = selection_.End();

    ScreenView screen;
    screen.lines = model_->DisplayLines();
    screen.kinds = model_->LineKinds();
    screen.marks = model_->MarkSpans();
    screen.curPage = static_cast<int>(model_->CurPage());
    screen.foundOnPage = model_->FoundOnPage();
    screen.foundLine = model_->FoundLine();
    screen.foundChar = model_->FoundChar();
    screen.foundLength = model_->FoundLength();
    screen.selection = {selection_.Visible(), start.line, start.pos, end.line, end.pos};
    screen.encoding = &model_->Encoding();
    // The renderer draws the title as UTF-8; a name in GBK or Big5 is read as the book is.
    PageLook look = look_;
    look.title = TitleText();
    // The renderer also returns the screen's text, kept in selText_.
    selText_ = renderer_.Render(Geometry(), look, screen);
    // The speed reader's overlay is cleared after every render.
    speed_.ClearOverlay();
}

void TVMBook::paintEvent(QPaintEvent*) {
    // The picture covers the whole widget (WA_OpaquePaintEvent), so nothing is erased before it is
    // drawn.
    RenderIfDirty();
    QPainter painter(this);
    painter.drawImage(0, 0, picture_.Image());
    PaintOverlay(painter);
}

void TVMBook::PaintOverlay(QPainter& painter) {
    QColor ink = ToQColor(look_.font.color);
    // Cover marks blank a band in paper colour and frame it in ink; other marks draw a one-pixel
    // line from left to right, skipped when it has no width.
    for (const CursorMark& mark : speed_.Overlay()) {
        if (mark.kind == CursorMark::Kind::Cover) {
            QRect band(mark.left, mark.top, mark.right - mark.left, mark.bottom - mark.top);
            painter.fillRect(band, ToQColor(look_.paperColor));
            painter.setPen(ink);
            // Shrunk by one pixel so the frame's right and bottom edges stay inside the band.
            painter.drawRect(band.adjusted(0, 0, -1, -1));
        } else if (mark.right > mark.left) {
            painter.fillRect(QRect(mark.left, mark.top, mark.right - mark.left, 1), ink);
        }
    }
}

void TVMBook::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateGeometry();
    // Only marked dirty here, since Qt repaints a widget after resizing it.
    dirty_ = true;
}

// --- pointer ------------------------------------------------------------------------------------

void TVMBook::mousePressEvent(QMouseEvent* event) {
    QPoint at = event->position().toPoint();
    bool left = event->button() == Qt::LeftButton;
    // Both buttons are hit-tested; Press reports whether the selection changed enough to redraw.
    if (selection_.Press(left, HitTest(at.x(), at.y()))) {
        Redraw();
    }
    // A press shows the pressed hand over a turn zone.
    UpdateCursorShape(true);
    QWidget::mousePressEvent(event);
}

void TVMBook::mouseMoveEvent(QMouseEvent* event) {
    QPoint at = event->position().toPoint();
    bool leftHeld = (event->buttons() & Qt::LeftButton) != 0;
    std::optional<ScreenPosition> hit;
    // Hit testing runs only while the left button is held, that is, during a drag.
    if (leftHeld) {
        hit = HitTest(at.x(), at.y());
    }
    Selection::MoveOutcome outcome = selection_.Move(leftHeld, hit);
    // A swallowed move ends here, leaving the zone and cursor as they were.
    if (outcome.swallowed) {
        return;
    }
    if (outcome.redraw) {
        Redraw();
    }
    zone_ = ZoneAt(width(), height(), at.x(), at.y());
    UpdateCursorShape(event->buttons() != Qt::NoButton);
    QWidget::mouseMoveEvent(event);
}

void TVMBook::mouseReleaseEvent(QMouseEvent* event) {
    selection_.Release();
    QPoint at = event->position().toPoint();
    zone_ = ZoneAt(width(), height(), at.x(), at.y());
    UpdateCursorShape(false);
    // clicked fires only for a left release inside the widget, so a drag that ends outside turns
    // no page.
    if (event->button() == Qt::LeftButton && rect().contains(at)) {
        emit clicked();
    }
}

void TVMBook::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click counts as a press too, then also signals doubleClicked.
    mousePressEvent(event);
    emit doubleClicked();
}

void TVMBook::wheelEvent(QWheelEvent* event) {
    // The angle accumulates across events, so small touchpad deltas still add up to a turn. Three
    // events of -40 give one wheelTurned(1); rolling toward the user (negative) turns forward.
    wheelAngle_ += event->angleDelta().y();
    while (wheelAngle_ <= -kWheelNotch) {
        wheelAngle_ += kWheelNotch;
        emit wheelTurned(1);
    }
    while (wheelAngle_ >= kWheelNotch) {
        wheelAngle_ -= kWheelNotch;
        emit wheelTurned(-1);
    }
    event->accept();
}

void TVMBook::UpdateCursorShape(bool buttonHeld) {
    switch (ShapeFor(zone_, buttonHeld)) {
        case PointerShape::Hand:
            setCursor(HandCursor());
            break;
        case PointerShape::HandDown:
            setCursor(HandDownCursor());
            break;
        case PointerShape::Normal:
            unsetCursor();
            break;
    }
}

// --- speed reading ------------------------------------------------------------------------------

void TVMBook::OnTimerTick() {
    CanvasTextMetrics metrics(measure_, look_.font, model_->Encoding());
    PageGeometry geometry = Geometry();
    FlashScreen screen{geometry, model_->DisplayLines(), metrics};
    SpeedReading::TickResult result =
        speed_.Tick(screen, [this] { return TurnPage(1, PageMove::Relative) != 0; });
    // The timer stops only when the speed reader says so.
    if (result.stopped) {
        timer_.stop();
    }
    if (result.overlayChanged) {
        // Only the overlay changed, so update() repaints it without setting dirty_ or rendering
        // again.
        update();
    }
}

// --- designs ------------------------------------------------------------------------------------

void ApplyVMBook2Design(TVMBook& book) {
    // Both designs set the same properties with different values. Each setter acts only on a value
    // that differs, so applying a design to a fresh view redraws just for the changes.
    FontSpec font{"宋体", -20};
    book.SetFont(font);
    book.SetShowRingBinder(true);
    book.SetShowLines(true);
    book.SetShowMargin(true);
    book.SetShowPageCnt(true);
    book.SetPaperColor(0xFFFFFF);
    book.SetLineSpace(3);
    book.SetPageShows(2);
    book.SetMarginPosition(40);
    book.SetMarginLeft(10);
    book.SetMarginRight(30);
    book.SetMarginTop(45);
    book.SetMarginBottom(30);
}

void ApplyVMBook1Design(TVMBook& book) {
    FontSpec font{"宋体", -15};
    font.fixedPitch = true;
    book.SetFont(font);
    book.SetShowRingBinder(true);
    book.SetShowLines(false);
    book.SetShowMargin(false);
    book.SetShowPageCnt(false);
    book.SetPaperColor(0xAAFFFF);
    book.SetLineSpace(10);
    book.SetPageShows(1);
    book.SetMarginPosition(80);
    book.SetMarginLeft(40);
    book.SetMarginRight(20);
    book.SetMarginTop(20);
    book.SetMarginBottom(20);
}

void TVMBook::SetLoading(bool loading) {
    // The flag is stored before the calls below.
    loading_.store(loading);
    if (!loading) {
        // Ending a load hands back the list's spare room and lets a division waiting for more
        // lines finish with what it has.
        lines_.ReleaseSpare();
        model_->LoadingEnded();  // a division waiting for more lines takes what there is
    }
}

}  // namespace vellumar
