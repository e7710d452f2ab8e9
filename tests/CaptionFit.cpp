#include "CaptionFit.h"

#include "platform/PlainLook.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>

namespace CaptionFit {

namespace {

QString describe(const QWidget* w, const QString& text, int need, int has) {
    return QStringLiteral("%1 %2 \"%3\": needs %4 px, has %5")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
        .arg(need)
        .arg(has);
}

QString clippedLabel(const QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull()) return {};
    const QRect box = label->contentsRect();
    const QFontMetrics fm = label->fontMetrics();
    if (label->wordWrap()) {
        const int need = label->heightForWidth(label->width());
        return need > label->height() ? describe(label, text, need, label->height()) : QString();
    }
    const QSize need = fm.size(0, text);
    if (need.width() > box.width()) return describe(label, text, need.width(), box.width());
    // A line taller than its label loses the tops and feet of its letters.
    if (fm.ascent() + fm.descent() > box.height() + 1)
        return describe(label, text + QStringLiteral(" (height)"), fm.ascent() + fm.descent(), box.height());
    return {};
}

QString clippedTabs(const QTabBar* tabs) {
    // The room a tab gives its text, as the bar finds it when it cuts a text short.
    for (int k = 0; k < tabs->count(); ++k) {
        QStyleOptionTab option;
        option.initFrom(tabs);
        option.rect = tabs->tabRect(k);
        option.text = tabs->tabText(k);
        option.shape = tabs->shape();
        const QRect room = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
        const int need = tabs->fontMetrics().horizontalAdvance(tabs->tabText(k));
        if (!tabs->rect().contains(option.rect) || room.width() < need)
            return describe(tabs, tabs->tabText(k), need,
                            tabs->rect().contains(option.rect) ? room.width() : 0);
    }
    return {};
}

QString clippedTable(const QTableWidget* table) {
    const int columns = table->horizontalHeader()->length();
    if (columns > table->viewport()->width())
        return describe(table, QStringLiteral("its columns"), columns, table->viewport()->width());
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            if (!item || item->text().isEmpty()) continue;
            const int need = QFontMetrics(item->font()).horizontalAdvance(item->text()) + 8;
            if (need > table->columnWidth(c))
                return describe(table, item->text(), need, table->columnWidth(c));
        }
    }
    return {};
}

QString clippedTree(const QTreeWidget* tree) {
    const int viewport = tree->viewport()->width();
    for (int k = 0; k < tree->topLevelItemCount(); ++k) {
        const QTreeWidgetItem* item = tree->topLevelItem(k);
        for (int c = 0; c < tree->columnCount(); ++c) {
            if (item->text(c).isEmpty()) continue;
            const int need = QFontMetrics(item->font(c)).horizontalAdvance(item->text(c)) + 8;
            int has = item->isFirstColumnSpanned() ? viewport : tree->columnWidth(c);
            // A column that reaches past the list's right edge has only what is left of it.
            has = std::min(has, viewport - tree->header()->sectionViewportPosition(c));
            if (need > has) return describe(tree, item->text(c), need, has);
        }
    }
    return {};
}

// The entry shown in the closed box fits it; every entry fits the closed box or the opened list.
QString clippedList(QComboBox* list) {
    if (list->count() == 0) return {};
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    const QRect field =
        list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    // A boxed list draws its text bold.
    QFont boxFont = list->font();
    boxFont.setBold(dynamic_cast<PlainLook::BoxedList*>(list) != nullptr);
    const QFontMetrics boxMetrics(boxFont);
    // The style writes a pixel in from each side of the field.
    const int room = field.width() - 2;
    const auto fitsBox = [&](const QString& text) { return boxMetrics.horizontalAdvance(text) <= room; };
    const QString current = list->currentText();
    if (!current.isEmpty() && !fitsBox(current))
        return describe(list, current, boxMetrics.horizontalAdvance(current), room);
    bool allFit = true;
    for (int k = 0; k < list->count(); ++k) allFit = allFit && fitsBox(list->itemText(k));
    if (allFit) return {};
    list->showPopup();
    QAbstractItemView* view = list->view();
    QString found;
    for (int k = 0; k < list->count() && found.isEmpty(); ++k) {
        const QString text = list->itemText(k);
        if (fitsBox(text)) continue;
        const QRect item = view->visualRect(list->model()->index(k, list->modelColumn()));
        const int has = std::min(item.width(), view->viewport()->width());
        const int need = view->fontMetrics().horizontalAdvance(text) + 8;
        if (need > has) found = describe(list, text + QStringLiteral(" (opened)"), need, has);
    }
    list->hidePopup();
    return found;
}

QString clippedButton(const QAbstractButton* button) {
    const QString text = button->text();
    if (text.isEmpty()) return {};
    const bool mark = qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button);
    const int need = mark ? button->sizeHint().width() : button->fontMetrics().horizontalAdvance(text) + 6;
    return need > button->width() ? describe(button, text, need, button->width()) : QString();
}

} // namespace

QString Clipped(QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return clippedLabel(label);
    if (const auto* tabs = qobject_cast<const QTabBar*>(w)) return clippedTabs(tabs);
    if (const auto* table = qobject_cast<const QTableWidget*>(w)) return clippedTable(table);
    if (const auto* tree = qobject_cast<const QTreeWidget*>(w)) return clippedTree(tree);
    if (auto* list = qobject_cast<QComboBox*>(w)) return clippedList(list);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return clippedButton(button);
    return {};
}

QStringList ClippedIn(QWidget* root, const QString& where) {
    QStringList found;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (w != root && !w->isVisibleTo(root)) continue;
        // The inner parts of a list box or table are measured with it.
        if (qobject_cast<QAbstractItemView*>(w->parentWidget()) ||
            qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        const QString clipped = Clipped(w);
        if (!clipped.isEmpty()) found << where + QStringLiteral(": ") + clipped;
    }
    return found;
}

FontScope::FontScope(double points) : desktop_(QApplication::font()) {
    QFont font = desktop_;
    font.setPointSizeF(points);
    QApplication::setFont(font);
    Twips::SetFontPoints(points);
}

FontScope::~FontScope() {
    QApplication::setFont(desktop_);
    Twips::SetFontPoints(desktop_.pointSizeF());
}

} // namespace CaptionFit
