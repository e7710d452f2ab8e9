#pragma once
// The system clipboard: the copy commands put text on it and the report editor's paste reads it.
#include <QImage>
#include <QString>

namespace Clipboard {

// Empties the clipboard.
void Clear();
// Puts a text on the clipboard in place of what it held.
void SetText(const QString& text);
// The text on the clipboard; empty when it holds none.
QString GetText();
// Puts a picture on the clipboard in place of what it held.
void SetPicture(const QImage& picture);
// The picture on the clipboard; a null image when it holds none.
QImage GetPicture();

} // namespace Clipboard
