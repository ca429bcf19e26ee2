#pragma once

#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/BookLines.h"
#include "book/BookOwner.h"
#include "book/BookText.h"
#include "book/HitTest.h"
#include "book/PageGeometry.h"
#include "book/PageRenderer.h"
#include "book/Selection.h"
#include "book/Smoothing.h"
#include "book/SpeedReading.h"
#include "platform/BookEncoding.h"
#include "platform/Canvas.h"
#include "platform/UiDispatcher.h"
#include "platform/qt/QtCanvas.h"
#include "textconv/EditSpans.h"
#include "textconv/SourceShape.h"

namespace vellumar {

/// Where the header margin lies; stored and published, the picture does not use it.
enum class TMarginWhere { mwLeft, mwRight, mwTop, mwBottom };

/// A book shown as an open ring-bound notebook of one page or two facing pages.
///
/// The component owns its book model, its line list `Lines` and an off-screen `Picture`. Every
/// change that affects the picture goes through `Redraw`; the next paint renders the picture once
/// and later paints only copy it. The speed-reading cursor is painted over the copied picture,
/// never into it. All members run on the UI thread.
class TVMBook : public QWidget, public IBookOwner {
    Q_OBJECT

public:
    /// `dispatcher` (not owned) carries division ends to the UI thread; by default the Qt event
    /// loop does.
    explicit TVMBook(QWidget* parent = nullptr, IUiDispatcher* dispatcher = nullptr);
    ~TVMBook() override;

    bool ShowRingBinder() const { return look_.showRingBinder; }
    void SetShowRingBinder(bool show);
    bool ShowHoles() const { return showHoles_; }
    void SetShowHoles(bool show);
    bool ShowLines() const { return look_.showLines; }
    void SetShowLines(bool show);
    /// The header rule, and the title when `MarginPosition` > 0.
    bool ShowMargin() const { return look_.showMargin; }
    void SetShowMargin(bool show);
    bool ShowPageCnt() const { return look_.showPageCnt; }
    void SetShowPageCnt(bool show);
    Color PaperColor() const { return look_.paperColor; }
    void SetPaperColor(Color color);
    /// Pixels added to `LineHeight` per text line; ruled lines only when not negative.
    int LineSpace() const { return geometry_.lineSpace; }
    void SetLineSpace(int space);
    /// 1 or 2 pages on a screen.
    int PageShows() const { return geometry_.pageShows; }
    void SetPageShows(int pages);
    Color LineColor() const { return look_.lineColor; }
    void SetLineColor(Color color);
    int MarginPosition() const { return look_.marginPosition; }
    void SetMarginPosition(int position);
    TMarginWhere MarginWhere() const { return marginWhere_; }
    void SetMarginWhere(TMarginWhere where);
    Color MarginColor() const { return look_.marginColor; }
    void SetMarginColor(Color color);
    int HolePosition() const { return holePosition_; }
    void SetHolePosition(int position);
    Color BinderColor() const { return binderColor_; }
    void SetBinderColor(Color color);
    int MarginLeft() const { return geometry_.marginLeft; }
    void SetMarginLeft(int margin);
    int MarginRight() const { return geometry_.marginRight; }
    void SetMarginRight(int margin);
    int MarginTop() const { return geometry_.marginTop; }
    void SetMarginTop(int margin);
    int MarginBottom() const { return geometry_.marginBottom; }
    void SetMarginBottom(int margin);
    /// The book's path as the file system holds it (the key of its reading position and marks);
    /// the header shows its file name without the extension.
    const std::string& Title() const { return look_.title; }
    void SetTitle(const std::string& title);
    /// The title as people read it, in UTF-8: a name that is not UTF-8 read as the book is.
    std::string TitleText() const;
    const FontSpec& TitleFont() const { return look_.titleFont; }
    void SetTitleFont(const FontSpec& font);
    /// Speed-reading pace in characters per minute (1..60000).
    int TimerInter() const { return speed_.TimerInter(); }
    void SetTimerInter(int charactersPerMinute);
    bool TimerEnabled() const { return speed_.TimerEnabled(); }
    void SetTimerEnabled(bool enabled);
    TTimerDisTp TimerDisTp() const { return speed_.TimerDisTp(); }
    void SetTimerDisTp(TTimerDisTp display);
    /// The book's source lines; changing them resets the book unless `Loading`.
    BookLines& Lines() { return lines_; }
    const BookLines& Lines() const { return lines_; }
    /// Replaces the lines with a copy of `lines`.
    void SetLines(std::vector<std::string> lines);
    bool FontSmooth() const { return look_.fontSmooth; }
    void SetFontSmooth(bool smooth);
    TFlashReadTp FlashReadTp() const { return speed_.FlashReadTp(); }
    void SetFlashReadTp(TFlashReadTp guide);
    /// The body font; its colour is the text colour.
    const FontSpec& Font() const { return look_.font; }
    void SetFont(const FontSpec& font);

    bool LayoutEnabled() const override { return layoutEnabled_.load(); }
    /// Once the host has applied its settings: lets division and layout happen, and starts them.
    void SetLayoutEnabled(bool enabled);
    bool Loading() const override { return loading_.load(); }
    void SetLoading(bool loading);

    /// Body line height: the larger of the font's point size and its pixel height.
    int LineHeight() const { return geometry_.lineHeight; }
    /// The rendered screen (24-bit, as large as the control).
    QtCanvas& Picture() { return picture_; }
    /// The picture must be rendered at the next paint.
    bool Dirty() const { return dirty_; }
    /// The smoothing ramp as last prepared.
    const Ramp& CurrentRamp() const { return smoothing_.CurrentRamp(); }
    TBookText& Book() { return *model_; }
    const TBookText& Book() const { return *model_; }
    const vellumar::Selection& TextSelection() const { return selection_; }
    const SpeedReading& Speed() const { return speed_; }
    /// Where the pointer was last seen.
    CursorZone Zone() const { return zone_; }
    /// The columns and lines of the current size and settings.
    PageGeometry Geometry() const;

    /// Marks the picture dirty and asks for a paint.
    void Redraw() override;
    /// Tells the model the column width and the lines per screen; hides the selection.
    void UpdateGeometry();
    /// Turns screens (absolute, relative or from the end); returns 0 when refused.
    std::int64_t TurnPage(std::int64_t index, PageMove mode);
    /// After the text changed: reset the book and the selection, redraw, signal `changed`.
    void TextChanged();
    /// Fills the model's width tables from the body font.
    void MeasureChars();
    /// The code page the book's lines are in (the running one until set); measures again. Set
    /// it before the lines of a new book (`TextChanged` lays out lines already in).
    void SetEncoding(const CodePage& page);
    const CodePage& Encoding() const { return model_->Encoding(); }
    /// The form the book's file was read in, saved back in and shown; sets its code page.
    void SetBookEncoding(BookEncoding encoding);
    BookEncoding GetBookEncoding() const { return bookEncoding_; }
    /// Renders the picture now when it is dirty, as the next paint would.
    void RenderIfDirty();

    std::optional<ScreenPosition> HitTest(int x, int y) const;
    void SetSelVisible(bool visible);
    bool SelVisible() const { return selection_.Visible(); }
    /// The selected bytes as of the last render.
    const std::string& SelText() const { return selText_; }
    /// The selected text, or the whole screen when nothing is selected.
    std::string GetSelText() const;
    std::int64_t SelStartKey() const;
    std::int64_t SelLength() const;
    /// Replaces the selection (or the whole screen when none) by `text`.
    void ReplaceSelection(std::string_view text);

    /// A preparation starts filling the book: until its last chunk arrives the text is not whole
    /// and its shape not known.
    void BeginPreparedText();
    /// The lines appended last were made from `chunk` (see `PreparedBook::NoteChunk`).
    void NoteChunk(SourceChunk chunk, bool cutLong, bool last);
    /// Every line of the text has arrived: a stopped or running preparation leaves it unset.
    bool TextWhole() const { return textWhole_; }
    /// How the lines were made from the text, known when the preparation said so for all of it.
    bool SourceKnown() const { return sourceKnown_; }
    const SourceShape& Source() const { return source_; }
    /// The runs of lines edited since the text was prepared or last saved.
    const EditSpans& Edits() const { return edits_; }
    /// The edits are in the file now: the shown lines are what preparing it again gives.
    void EditsSaved() { edits_.Clear(); }

    MarkSelection Selection() const override;
    void OnDivPages() override;

signals:
    /// A page division ended; `PageCount` is final.
    void divPages();
    /// The text was replaced or reset.
    void changed();
    /// The left button was released over the control (a click).
    void clicked();
    void doubleClicked();
    /// The wheel turned one notch: +1 down (forwards), -1 up.
    void wheelTurned(int direction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void RenderPicture();
    void PaintOverlay(QPainter& painter);
    void UpdateCursorShape(bool buttonHeld);
    void OnTimerTick();
    /// The change of one of the geometry properties: hide the selection, re-lay out, redraw.
    void GeometryChanged();
    void HideSelection();

    std::unique_ptr<IUiDispatcher> ownDispatcher_;
    IUiDispatcher* dispatcher_;
    PageLook look_;
    bool showHoles_ = false;
    TMarginWhere marginWhere_ = TMarginWhere::mwTop;
    int holePosition_ = 60;
    Color binderColor_ = 0x000080;
    /// Margins, line height, spacing and page count; `Geometry()` adds the widget's size.
    PageGeometry geometry_{.width = 0,
                           .height = 0,
                           .lineHeight = 0,
                           .lineSpace = 3,
                           .pageShows = 1,
                           .marginLeft = 20,
                           .marginRight = 20,
                           .marginTop = 20,
                           .marginBottom = 20};
    std::atomic<bool> layoutEnabled_{false};
    std::atomic<bool> loading_{false};

    BookLines lines_;
    QtCanvas picture_;
    mutable QtCanvas measure_;  ///< measures in the body font without touching the picture
    Smoothing smoothing_;
    PageRenderer renderer_;
    bool dirty_ = true;
    std::string selText_;
    vellumar::Selection selection_;
    SpeedReading speed_;
    QTimer timer_;
    CursorZone zone_ = CursorZone::Outside;
    int wheelAngle_ = 0;
    /// Declared last so it is destroyed first: its division thread reads the lines and flags.
    std::unique_ptr<TBookText> model_;
    /// A UTF-8 book's narrow advances in `narrowFont_`.
    std::shared_ptr<const CodePointWidths> narrow_;
    BookEncoding bookEncoding_ = PlainEncodingOf(CodePage::Running());
    FontSpec narrowFont_;
    bool textWhole_ = true;
    bool sourceKnown_ = false;
    SourceShape source_;
    EditSpans edits_;
};

/// The reading book's design: two pages, ruled, page numbers, "宋体" at 20 pixels.
void ApplyVMBook2Design(TVMBook& book);
/// The explorer preview's design: one page on pale yellow paper, "宋体" at 15 pixels.
void ApplyVMBook1Design(TVMBook& book);

}  // namespace vellumar
