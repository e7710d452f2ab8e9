#pragma once
// An information block on the report page. It draws the lines its text prints in
// (ReportShared::InfoBlockLines), laid out in printer twips and scaled to the block's size on the
// page: the page shows the breaks and the extent the paper gets, whatever the desktop's font
// resolution or the window's scale.
#include "platform/Label.h"
#include "platform/Printer.h"

#include <QRect>
#include <cstdint>

class InfoBlockLabel : public Label {
public:
    explicit InfoBlockLabel(QWidget* parent = nullptr) : Label(parent) {}

    // The block's printed font and its size in the page's twips, as its record gives them.
    void SetBlock(const PrintFont& font, int16_t width, int16_t height);
    // The frame the block prints in (printer twips, at 0, 0): that of its record, or, while the
    // mouse resizes it, that of the size it has now.
    QRect PrintedFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PrintFont font_;
    int16_t width_ = 0;
    int16_t height_ = 0;
};
