#pragma once
// An information block on the report page. It draws the lines its text prints in
// (ReportShared::InfoBlockLines), laid out in printer twips and scaled to the block's size on the
// page: the page shows the breaks, the extent and the mark of lines left out that the paper gets,
// whatever the desktop's font resolution or the window's scale. A first line that reaches below a
// block lower than one line prints past its frame, and shows past it: the label is as high as its
// frame or that line, the frame's background and border staying the block's own size.
#include "platform/Label.h"
#include "platform/Printer.h"
#include "reports/ReportPrint.h"

#include <QRect>
#include <vector>

class InfoBlockLabel : public Label {
public:
    explicit InfoBlockLabel(QWidget* parent = nullptr) : Label(parent) {}

    // The block's printed font and its frame: place and size in the page's twips, as its record
    // gives them or as the mouse moves and sizes it. The label takes that place.
    void SetBlock(const PrintFont& font, const QRect& twips);
    // The block's text, as it composes for the page shown.
    void ShowText(const QString& text);
    // The frame the block prints in (printer twips, at 0, 0).
    QRect PrintedFrame() const;
    // The lines the page shows: those the paper prints in that frame.
    std::vector<ReportShared::PlacedLine> ShownLines() const;
    // The frame's height on the page, in pixels (the label reaches lower where its first line does).
    int FrameHeight() const { return frameHeight_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Takes the frame's place, as high as the frame or its lines.
    void fit();
    // Page pixels to a printer twip, across and down.
    QPointF scale() const;

    PrintFont font_;
    QRect twips_;
    int frameHeight_ = 0;
};
