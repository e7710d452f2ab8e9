/*
 * Writes language texts onto Qt controls. Apply walks a table of rows, fetches each text by number
 * from LanguageManager::LangText, and sends captions through SetCaption and tips to actions or
 * widgets. SetCaption and Caption pick the control's kind with qobject_cast, and double or undo
 * "&" so the user reads it literally.
 */
#include "core/WindowTexts.h"

#include "core/LanguageManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace WindowTexts {

namespace {

// Doubling each "&" makes Qt draw it rather than take it as a shortcut mark: "A&B" becomes "A&&B".
QString escaped(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Undoes escaped: a stored "A&&B" reads back as "A&B".
QString unescaped(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString text(int number) {
    const auto& t = LanguageManager::LangText();
    // A number outside the table yields an empty text, never an out-of-range read.
    return number >= 0 && number < static_cast<int>(t.size()) ? t[number] : QString();
}

} // namespace

// Labels get plain-text format, so their caption is set unescaped; a control of no handled kind is
// left unchanged.
void SetCaption(QObject* control, const QString& caption) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setTextFormat(Qt::PlainText);
        label->setText(caption);
    } else if (auto* menu = qobject_cast<QMenu*>(control)) {
        menu->setTitle(escaped(caption));
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(escaped(caption));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(escaped(caption));
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        box->setText(caption);
    }
}

// A control of none of these kinds gives an empty text.
QString Caption(const QObject* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (const auto* menu = qobject_cast<const QMenu*>(control)) return unescaped(menu->title());
    if (const auto* action = qobject_cast<const QAction*>(control)) return unescaped(action->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return unescaped(button->text());
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
    return QString();
}

void Apply(std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
        if (!row.control) continue;
        if (row.property == Property::Caption) {
            SetCaption(row.control, text(row.number));
            continue;
        }
        // Only Unavailable disables; a ToolTip row leaves the enabled state as it was.
        const bool unavailable = row.property == Property::Unavailable;
        // QAction is not a QWidget, so it needs its own branch.
        if (auto* action = qobject_cast<QAction*>(row.control)) {
            if (unavailable) action->setEnabled(false);
            action->setToolTip(text(row.number));
        } else if (auto* widget = qobject_cast<QWidget*>(row.control)) {
            // Qt shows a disabled widget's tip as it shows an enabled one's.
            if (unavailable) widget->setEnabled(false);
            widget->setToolTip(text(row.number));
        }
    }
}

// Objects that are neither actions nor widgets are passed over.
void EnableAndShow(std::initializer_list<QObject*> controls) {
    for (QObject* control : controls) {
        if (auto* action = qobject_cast<QAction*>(control)) {
            action->setEnabled(true);
            action->setVisible(true);
        } else if (auto* widget = qobject_cast<QWidget*>(control)) {
            widget->setEnabled(true);
            widget->setVisible(true);
        }
    }
}

} // namespace WindowTexts
