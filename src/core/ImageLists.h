#pragma once
// The pictures of the program's image lists, drawn from its own artwork.
#include <QIcon>
#include <QPixmap>

namespace ImageLists {

// Message-window pictures, 111 x 103 pixels: 1 the dark background, 2 check mark, 3 exclamation
// mark, 4 cross, 5 prohibition sign, 6 question mark, 7 clock, 8 circling arrows (white on clear).
QPixmap MessageImage(int n);
// Tool-bar pictures, 64 x 56 pixels: 1 the dark button background, 2..8 the drawings of the main tool
// bar's icons 0..6, 9..11 those of the text receiver's own commands (clear, export as a table, print).
QPixmap ToolImage(int n);
// The report editor's tool-bar pictures, 48 x 48 pixels: 1 and 2 the two frames laid over the
// drawings, 3..16 the drawings of icons 0..13 (eight kinds of object, new, template, open, print,
// save, save as).
QPixmap ReportImage(int n);
// The report editor's close icon.
QPixmap ReportCloseImage();
// The built-in picture of report images, 64 x 64 pixels: it fits a new image object.
QImage ReportPicture();
// The about window's picture.
QPixmap AboutImage(const QSize& size);
// The tools panel's group icons, 64 x 56 pixels: 1 the icon background, 2..6 the drawings of groups
// 0..4, 7..11 the same drawings highlighted (the current group).
QPixmap ToolsGroupImage(int n);
// The tools panel's frame icons, 25 x 17 pixels: 1 close, 2 roll up, 3 unroll, 4 close pressed,
// 5 unroll pressed, 6 roll up pressed.
QPixmap ToolsFrameImage(int n);
// The program's icon (the main window's, and the desktop's from the installed files).
QIcon ProgramIcon();
// Picture `symbol` drawn over picture `back` (both of one list).
QPixmap Overlay(const QPixmap& back, const QPixmap& symbol);

} // namespace ImageLists
