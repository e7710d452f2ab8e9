#pragma once
// The single-byte code page of the program's files and of the instrument's texts (Windows-1252).
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace CodePage {

// The character of one byte. The five bytes the code page leaves undefined map to the control
// characters of the same number, as the system does, so every byte reads back unchanged.
QChar ToChar(uint8_t byte);
// The byte of one character; '?' for a character the code page does not have.
uint8_t FromChar(QChar ch, bool* ok = nullptr);

QString ToUnicode(const QByteArray& bytes);
QByteArray FromUnicode(const QString& text);
// The bytes of the text written at out (one a character); gives their end.
char* FromUnicode(QStringView text, char* out);
// True when every character of the text has a byte in the code page.
bool CanEncode(const QString& text);

// The text in the system's own encoding (its locale's), for files that other programs of the
// system read: exports, not the program's own files.
QByteArray ToSystemEncoding(const QString& text);
// The same appended to out. A long text may be given in pieces that each end with an ASCII
// character (a line break): their bytes are those of the whole.
void AppendInSystemEncoding(QByteArray& out, QStringView text);

} // namespace CodePage
