/*
 * Checks test windows for text that does not fit its room and controls that cannot be reached or
 * clicked, returning each fault as a line of text. The per-kind measures (labels, tab bars,
 * tables, trees, combo boxes, buttons) sit behind Clipped, which ClippedIn applies to a whole
 * widget tree. LinesOutOfView checks every wrapped line of a label against its scroll area and the
 * screen. Clicker scrolls each visible, enabled control into view, checks that the topmost widget
 * under its centre is the control itself, and presses it with its signals blocked. Walk::over runs
 * one Clicker over a window and adds its clicks to a running total. FontScope sets a trial
 * application font for its lifetime, and FrameCut checks a box's drawn border in a grab of its
 * window.
 */
#include "CaptionFit.h"

#include "platform/PlainLook.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <optional>

namespace CaptionFit {

namespace {

// Builds one fault line from the class name, object name, quoted text and the two widths, e.g.
// QLabel lblFrom "From": needs 40 px, has 32.
QString describe(const QWidget* w, const QString& text, int need, int has) {
    return QStringLiteral("%1 %2 \"%3\": needs %4 px, has %5")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
        .arg(need)
        .arg(has);
}

// Empty text yields no fault. A wrapping label is judged by the height its text needs at its
// present width; any other label is judged by its unwrapped width and then its line height, both
// measured against the contents rectangle.
QString clippedLabel(const QLabel* label) {
    const QString text = label->text();
    // A label with no text, or with a picture in its place, has nothing to measure.
    if (text.isEmpty() || !label->pixmap().isNull()) return {};
    const QRect box = label->contentsRect();
    const QFontMetrics fm = label->fontMetrics();
    if (label->wordWrap()) {
        // heightForWidth lays the text out at the label's present width, so a narrow label whose
        // words spill onto an extra line shows up as extra height.
        const int need = label->heightForWidth(label->width());
        return need > label->height() ? describe(label, text, need, label->height()) : QString();
    }
    // Flags 0 keep the line breaks, so a text containing '\n' is measured by its widest line.
    const QSize need = fm.size(0, text);
    if (need.width() > box.width()) return describe(label, text, need.width(), box.width());
    // A line taller than its label loses the tops and feet of its letters.
    if (fm.ascent() + fm.descent() > box.height() + 1)
        return describe(label, text + QStringLiteral(" (height)"), fm.ascent() + fm.descent(), box.height());
    return {};
}

// Only the first tab that fails is reported; the rest are not examined.
QString clippedTabs(const QTabBar* tabs) {
    // The room a tab gives its text, as the bar finds it when it cuts a text short.
    for (int k = 0; k < tabs->count(); ++k) {
        QStyleOptionTab option;
        option.initFrom(tabs);
        option.rect = tabs->tabRect(k);
        option.text = tabs->tabText(k);
        option.shape = tabs->shape();
        // The text room is the style's own sub-rectangle of the tab, so it is measured the same
        // way the bar measures it when it elides a caption.
        const QRect room = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
        const int need = tabs->fontMetrics().horizontalAdvance(tabs->tabText(k));
        // A tab lying partly outside the bar, as with tabs pushed past the bar's end, is reported
        // with 0 px of room whatever its own width.
        if (!tabs->rect().contains(option.rect) || room.width() < need)
            return describe(tabs, tabs->tabText(k), need,
                            tabs->rect().contains(option.rect) ? room.width() : 0);
    }
    return {};
}

// The columns' total width is checked first: columns adding up to 420 px in a 400 px viewport fail
// at once, before any cell is measured.
QString clippedTable(const QTableWidget* table) {
    const int columns = table->horizontalHeader()->length();
    if (columns > table->viewport()->width())
        return describe(table, QStringLiteral("its columns"), columns, table->viewport()->width());
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            if (!item || item->text().isEmpty()) continue;
            // A cell needs its text width plus 8 px, so a 60 px text fails in a 67 px column and
            // fits in a 68 px one.
            const int need = QFontMetrics(item->font()).horizontalAdvance(item->text()) + 8;
            if (need > table->columnWidth(c))
                return describe(table, item->text(), need, table->columnWidth(c));
        }
    }
    return {};
}

// Only top-level items are checked. A row whose first column spans the tree gets the whole
// viewport width.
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
    // A combo box with no entries has nothing to measure.
    if (list->count() == 0) return {};
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    // The edit field is the part of the closed box the style keeps for the text, so the arrow's
    // width is not counted as room.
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
    // The current entry is checked first and is reported on its own, because the closed box shows
    // it at all times.
    if (!current.isEmpty() && !fitsBox(current))
        return describe(list, current, boxMetrics.horizontalAdvance(current), room);
    bool allFit = true;
    for (int k = 0; k < list->count(); ++k) allFit = allFit && fitsBox(list->itemText(k));
    // The popup is opened only when some entry is too wide for the closed box; when every entry
    // fits, the list stays shut.
    if (allFit) return {};
    // Opening the popup lays the list out, so visualRect below gives real item widths.
    list->showPopup();
    QAbstractItemView* view = list->view();
    QString found;
    for (int k = 0; k < list->count() && found.isEmpty(); ++k) {
        const QString text = list->itemText(k);
        if (fitsBox(text)) continue;
        const QRect item = view->visualRect(list->model()->index(k, list->modelColumn()));
        // The room is the narrower of the item and the viewport, so a list with a vertical bar
        // loses the bar's width.
        const int has = std::min(item.width(), view->viewport()->width());
        const int need = view->fontMetrics().horizontalAdvance(text) + 8;
        if (need > has) found = describe(list, text + QStringLiteral(" (opened)"), need, has);
    }
    // The popup is closed on every path that opened it, leaving the box shut for the checks that
    // follow.
    list->hidePopup();
    return found;
}

// Check boxes and option buttons are judged by their size hint, which includes the mark; any other
// button by its text width plus 6 px.
QString clippedButton(const QAbstractButton* button) {
    const QString text = button->text();
    if (text.isEmpty()) return {};
    const bool mark = qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button);
    const int need = mark ? button->sizeHint().width() : button->fontMetrics().horizontalAdvance(text) + 6;
    return need > button->width() ? describe(button, text, need, button->width()) : QString();
}

} // namespace

// The widget's kind picks the measure; a widget of any other kind yields an empty string, which
// means no fault.
QString Clipped(QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return clippedLabel(label);
    if (const auto* tabs = qobject_cast<const QTabBar*>(w)) return clippedTabs(tabs);
    if (const auto* table = qobject_cast<const QTableWidget*>(w)) return clippedTable(table);
    if (const auto* tree = qobject_cast<const QTreeWidget*>(w)) return clippedTree(tree);
    if (auto* list = qobject_cast<QComboBox*>(w)) return clippedList(list);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return clippedButton(button);
    return {};
}

// The root is always measured; its descendants only when visible relative to the root. Each fault
// is prefixed with where and ": ", so an empty where gives ": " plus the fault, which walk trims
// with mid(2).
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

// A shortage of height is reported first. Then the label's lines are stepped through one font line
// at a time; each line off its scroll area is scrolled into view through the area's bar, and two
// points on it must have the label itself on top. The check stops at the first line that cannot be
// seen.
QStringList LinesOutOfView(QLabel* text, QRect screen, const QString& where) {
    QStringList found;
    const auto fault = [&](const QString& what) {
        found << QStringLiteral("%1: \"%2\": %3").arg(where, text->text().left(60), what);
    };
    const int need = text->heightForWidth(text->width());
    if (need > text->height())
        fault(QStringLiteral("its lines need %1 px, its label has %2").arg(need).arg(text->height()));
    QWidget* view = text->parentWidget();
    // The scrolling step applies only when the label sits directly in the viewport of a scroll
    // area; anywhere else panel is null.
    auto* panel = view ? qobject_cast<QAbstractScrollArea*>(view->parentWidget()) : nullptr;
    if (panel && panel->viewport() != view) panel = nullptr;
    QWidget* top = text->window();
    const int line = text->fontMetrics().height();
    const int margin = text->margin();
    int k = 1;
    // With margin 0, a 16 px line and a need of 48, y takes 0, 16 and 32, giving three lines; the
    // +1 lets the last line end exactly at the need.
    for (int y = margin; y + line <= need - margin + 1; y += line, ++k) {
        const QRect band(margin, y, std::max(1, text->width() - 2 * margin), line);
        if (panel) {
            const QRect shown(text->mapTo(view, band.topLeft()), band.size());
            // above and below are the pixels by which the line sticks out of the top or the bottom
            // of the viewport.
            const int above = -shown.top();
            const int below = shown.bottom() - (view->height() - 1);
            if (above > 0 || below > 0) {
                QScrollBar* bar = panel->verticalScrollBar();
                const QPoint grip = bar->mapToGlobal(bar->rect().center());
                // A bar only counts as reachable when it is visible and is the topmost widget at
                // its own centre; otherwise the user could not use it to scroll.
                if (!bar->isVisible() || top->childAt(top->mapFromGlobal(grip)) != bar) {
                    fault(QStringLiteral("line %1 is out of view, and no bar in reach scrolls to it").arg(k));
                    break;
                }
                // Scrolls just far enough: up by the overhang above, or down by the overhang
                // below. Processing events then moves the label before it is probed.
                bar->setValue(bar->value() + (above > 0 ? -above : below));
                QApplication::processEvents();
            }
        }
        // Each line is probed one pixel in from its left edge and at its centre, so a line covered
        // only at its start or only in the middle is still caught.
        for (const QPoint p : {QPoint(band.left() + 1, band.center().y()), band.center()}) {
            const QPoint at = text->mapToGlobal(p);
            QWidget* under = screen.contains(at) ? top->childAt(top->mapFromGlobal(at)) : nullptr;
            if (under != text) {
                fault(QStringLiteral("line %1 is out of view at (%2,%3): %4 is there")
                          .arg(k)
                          .arg(at.x())
                          .arg(at.y())
                          .arg(under ? QString::fromLatin1(under->metaObject()->className())
                                     : QStringLiteral("nothing")));
                return found;
            }
        }
    }
    return found;
}

// Keeps the current application font and sets the same font at the given point size, telling Twips
// as well. The destructor puts both back, so a trial size lasts only as long as the scope.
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

namespace CaptionFit {

namespace {

// Names a widget for fault texts by class, object name and, for buttons only, caption; unlike
// describe, it gives no sizes.
QString nameOf(const QWidget* w) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
}

// A picture the windows draw as a key: a label showing an image and no text, its tip telling what
// it does, which answers a press through its window's watch over it.
bool isPicture(const QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && !label->pixmap().isNull() && label->text().isEmpty() && !label->toolTip().isEmpty();
}

// A control the walk clicks; the inner parts of lists, tab strips and scrolling panes are not.
bool isControl(const QWidget* w) {
    // A widget inside an item view, combo box, tab bar or spin box is part of that control and is
    // reached by clicking the control itself.
    for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QTabBar*>(up) || qobject_cast<const QAbstractSpinBox*>(up))
            return false;
    // Any child of a scroll area other than its scroll bars and its viewport is skipped.
    if (qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) && !qobject_cast<const QScrollBar*>(w) &&
        w != static_cast<const QAbstractScrollArea*>(w->parentWidget())->viewport())
        return false;
    // A widget that lets mouse events pass through cannot take a click, so it is not walked.
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
    return isPicture(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w);
}

// A text box the user types in, which shows whole: its edges and scroll bars are seen and take clicks.
bool isTextBox(const QWidget* w) {
    // Text boxes inside lists, combo boxes and spin boxes belong to those controls and are not
    // checked on their own.
    if (!qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QPlainTextEdit*>(w) &&
        !qobject_cast<const QTextEdit*>(w))
        return false;
    for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QAbstractSpinBox*>(up))
            return false;
    return !w->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// Moves the scroll bars of every frame around `control` so that `part` of it is in view.
void scrollIntoView(QWidget* control, QRect part) {
    // Climbs from the control to its window. Each ancestor is either the viewport of a scroll area
    // that is not an item view, or a frame with visible scroll bars as direct children; any other
    // ancestor is passed over.
    for (QWidget* up = control->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        QWidget* view = nullptr;
        QScrollBar* across = nullptr;
        QScrollBar* down = nullptr;
        QRect room;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
            area && area->viewport() == up && !qobject_cast<QAbstractItemView*>(area)) {
            view = up;
            across = area->horizontalScrollBar();
            down = area->verticalScrollBar();
            room = up->rect();
        } else {
            // A frame that scrolls its window under scroll bars of its own.
            for (QScrollBar* bar : up->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!bar->isVisible()) continue;
                (bar->orientation() == Qt::Horizontal ? across : down) = bar;
            }
            // A frame with no visible bars of its own cannot scroll, so nothing is moved for it.
            if (!across && !down) continue;
            view = up;
            room = up->rect();
            // The strips taken by the bars are cut out of the room, so a part hidden under a bar
            // counts as out of view.
            if (across) room.setBottom(across->geometry().top() - 1);
            if (down) room.setRight(down->geometry().left() - 1);
        }
        const QRect at(control->mapTo(view, part.topLeft()), part.size());
        // A part that starts before the room is scrolled back to its start. One that ends past the
        // room moves forward by the overhang, capped so its start stays in view: with room 0..99,
        // part 90..129 moves 30; part 20..229 moves only 20, leaving its top at 0.
        const auto shift = [](QScrollBar* bar, int from, int to, int roomFrom, int roomTo) {
            if (!bar || !bar->isVisible()) return;
            if (from < roomFrom)
                bar->setValue(bar->value() - (roomFrom - from));
            else if (to > roomTo)
                bar->setValue(bar->value() + std::min(to - roomTo, from - roomFrom));
        };
        shift(across, at.left(), at.right(), room.left(), room.right());
        shift(down, at.top(), at.bottom(), room.top(), room.bottom());
    }
    // Processing events applies the scrolling before callers map the control's coordinates to the
    // screen.
    QApplication::processEvents();
}

// Holds one walk's state: the screen to test against, the faults found, the fault texts already
// seen, the widgets already visited (so each is clicked once, even across tab changes), the count
// of clicks and the prefix for fault texts.
struct Clicker {
    QRect screen;
    QStringList faults;
    QSet<QString> seen;
    QSet<const QWidget*> done;
    int clicks = 0;
    QString where;

    void fault(const QString& text) {
        // Duplicates are found by the bare text before the prefix is added, so the same fault
        // reached through two tabs is listed once.
        if (!seen.contains(text)) faults << where + QStringLiteral(": ") + text;
        seen.insert(text);
    }

    // The control under the centre of `part` on the screen, or a fault.
    QWidget* hit(QWidget* control, QRect part, const QString& name) {
        // Scrolls the part into view, then returns the topmost widget at its centre when that is
        // the control or one of its children. It returns null after recording a fault when the
        // centre is off the screen or something else covers it.
        scrollIntoView(control, part);
        const QPoint centre = control->mapToGlobal(part.center());
        QWidget* top = control->window();
        if (!screen.contains(centre)) {
            fault(QStringLiteral("%1 lies off the screen (%2,%3)").arg(name).arg(centre.x()).arg(centre.y()));
            return nullptr;
        }
        QWidget* under = top->childAt(top->mapFromGlobal(centre));
        if (!under || (under != control && !control->isAncestorOf(under))) {
            fault(QStringLiteral("%1 cannot be clicked: %2 is under its centre")
                      .arg(name, under ? nameOf(under) : QStringLiteral("nothing")));
            return nullptr;
        }
        return under;
    }

    // A text box scrolled into view shows each of its corners: a point a pixel inside each is the box
    // itself (or its scroll bars), not cut off by a frame or covered.
    void edges(QWidget* box) {
        const QString name = nameOf(box);
        scrollIntoView(box, box->rect());
        const QRect inside = box->rect().adjusted(1, 1, -1, -1);
        QWidget* top = box->window();
        for (const QPoint corner :
             {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()}) {
            const QPoint at = box->mapToGlobal(corner);
            QWidget* under = screen.contains(at) ? top->childAt(top->mapFromGlobal(at)) : nullptr;
            if (under == box || (under && box->isAncestorOf(under))) continue;
            fault(QStringLiteral("%1 is cut at its corner (%2,%3): %4 is there")
                      .arg(name)
                      .arg(corner.x())
                      .arg(corner.y())
                      .arg(under ? nameOf(under) : QStringLiteral("nothing")));
            // Only the first cut corner is reported for a box.
            return;
        }
    }

    // Events go to the widget actually under the point, in its own coordinates, as a real click
    // would.
    static void press(QWidget* under, QPoint at) { QTest::mousePress(under, Qt::LeftButton, {}, at); }
    static void release(QWidget* under, QPoint at) { QTest::mouseRelease(under, Qt::LeftButton, {}, at); }

    // The part of a button that takes a click: a check box or option its mark and caption.
    static QRect clickRect(QAbstractButton* b) {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        if (qobject_cast<QCheckBox*>(b))
            return b->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, b);
        if (qobject_cast<QRadioButton*>(b))
            return b->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, b);
        return b->rect();
    }

    void button(QAbstractButton* b) {
        const QString name = nameOf(b);
        const QRect part = clickRect(b);
        QWidget* under = hit(b, part, name);
        if (!under) return;
        const QPoint at = under->mapFrom(b, part.center());
        const bool checked = b->isChecked();
        {
            // Blocking the button's signals keeps the program's handlers from running while the
            // walk clicks it.
            const QSignalBlocker quiet(b);
            press(under, at);
            // The down state is read between press and release: a button that never went down did
            // not take the press.
            const bool down = b->isDown();
            release(under, at);
            if (!down) fault(name + QStringLiteral(" does not answer a click"));
            // A toggle's check state is set back to what it was, so the walk leaves options as it
            // found them; the blocked signals mean this emits nothing.
            if (b->isCheckable()) b->setChecked(checked);
        }
        ++clicks;
    }

    void list(QWidget* control) {
        const QString name = nameOf(control);
        auto* view = qobject_cast<QAbstractItemView*>(control);
        // An item view is clicked on its viewport, which is the widget that receives its mouse
        // events.
        QWidget* target = view ? view->viewport() : control;
        QRect part = target->rect();
        // A list whose box takes typing opens from its arrow.
        if (auto* box = qobject_cast<QComboBox*>(control); box && box->isEditable()) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = true;
            option.frame = box->hasFrame();
            part = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
        }
        QWidget* under = hit(target, part, name);
        if (!under) return;
        const QPoint at = under->mapFrom(target, part.center());
        // Records whether a mouse press reached the target. For a picture it also swallows the
        // press, release and double-click, so the window's handler never acts on them.
        struct Seen : QObject {
            bool pressed = false;
            // A picture's press and release are held back from its window, which acts on either.
            bool holdBack = false;
            bool eventFilter(QObject*, QEvent* e) override {
                const QEvent::Type type = e->type();
                pressed = pressed || type == QEvent::MouseButtonPress;
                return holdBack && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                                    type == QEvent::MouseButtonDblClick);
            }
        } seenPress;
        seenPress.holdBack = isPicture(control);
        // (the filter installed last sees the events first)
        target->installEventFilter(&seenPress);
        // A picture is clicked in full with its events held back; any other control is pressed
        // with its own and its selection model's signals blocked.
        if (seenPress.holdBack) {
            press(under, at);
            release(under, at);
        } else {
            const QSignalBlocker quiet(control);
            std::optional<QSignalBlocker> quietSelection;
            if (view && view->selectionModel()) quietSelection.emplace(view->selectionModel());
            press(under, at);
            // Pressing a combo box should open its popup. A popup that is not shown is a fault,
            // and it is closed again without any release.
            if (auto* box = qobject_cast<QComboBox*>(control)) {
                if (!box->view()->isVisible()) fault(name + QStringLiteral(" does not open"));
                box->hidePopup();
            } else {
                release(under, at);
            }
        }
        target->removeEventFilter(&seenPress);
        // The filter is removed before this check, so it never outlives this frame.
        if (!seenPress.pressed) fault(name + QStringLiteral(" does not answer a click"));
        ++clicks;
    }

    // Each enabled, visible tab is clicked and must become current. The root is then walked again,
    // so the new page's controls are visited; controls already clicked are skipped through done.
    void tabs(QTabBar* bar, QWidget* root) {
        for (int k = 0; k < bar->count(); ++k) {
            if (!bar->isTabEnabled(k) || !bar->isTabVisible(k)) continue;
            const QString name = QStringLiteral("tab \"%1\" of %2").arg(bar->tabText(k), nameOf(bar));
            QWidget* under = hit(bar, bar->tabRect(k), name);
            if (!under) continue;
            const QPoint at = under->mapFrom(bar, bar->tabRect(k).center());
            press(under, at);
            release(under, at);
            ++clicks;
            if (bar->currentIndex() != k) {
                fault(name + QStringLiteral(" does not answer a click"));
                continue;
            }
            QApplication::processEvents();
            walk(root);
        }
    }

    // Records text clipping first, then visits controls one at a time. The children are listed
    // again after every click, because a click may show, hide or delete widgets; the first
    // unvisited, visible, enabled control or text box of nonzero size comes next. The walk ends
    // when none is left.
    void walk(QWidget* root) {
        for (const QString& cut : ClippedIn(root, QString())) fault(cut.mid(2));
        for (;;) {
            QWidget* next = nullptr;
            QList<QWidget*> all = root->findChildren<QWidget*>();
            for (QWidget* w : all) {
                if (done.contains(w) || !w->isVisible() || !w->isEnabled() || !(isControl(w) || isTextBox(w)))
                    continue;
                if (w->width() <= 0 || w->height() <= 0) continue;
                next = w;
                break;
            }
            if (!next) return;
            done.insert(next);
            // The QPointer becomes null if the visit deletes the widget, which keeps the loop from
            // touching it afterwards.
            const QPointer<QWidget> alive(next);
            if (isTextBox(next))
                edges(next);
            else if (auto* bar = qobject_cast<QTabBar*>(next))
                tabs(bar, root);
            else if (auto* b = qobject_cast<QAbstractButton*>(next))
                button(b);
            else
                list(next); // (also a picture)
            if (!alive) continue;
        }
    }
};

} // namespace

// Scrolls the box into view, grabs its window and takes the box's rectangle in device pixels using
// the image's pixel ratio, then tests each of the four sides for an unbroken dark line.
QStringList FrameCut(QWidget* box, const QString& where) {
    scrollIntoView(box, box->rect());
    QWidget* window = box->window();
    const QImage picture = window->grab().toImage();
    const double scale = picture.devicePixelRatio();
    const QRectF at(QPointF(box->mapTo(window, QPoint(0, 0))) * scale, QSizeF(box->size()) * scale);
    // For a 100 px box at 0 on a ratio-1 grab, right is 99, and each horizontal run covers 93
    // pixels, from x 3 to x 95.
    const int left = int(at.left()), top = int(at.top()), right = int(at.right()) - 1,
              bottom = int(at.bottom()) - 1;
    // A side is whole when a run of pixels along it, all but three at each end, is darker than the
    // white around it throughout, there or one pixel to either side.
    const auto whole = [&picture](QPoint from, QPoint step, int count) {
        // across is the step turned crosswise, so a run along the top (step 1,0) is also tried one
        // row above and one row below.
        const QPoint across(step.y(), step.x());
        for (int k = -1; k <= 1; ++k) {
            int drawn = 0;
            for (int i = 0; i < count; ++i) {
                const QPoint p = from + across * k + step * i;
                // A pixel counts as drawn when it lies inside the image and its grey level is
                // below 215; a pixel off the image counts as not drawn.
                drawn += picture.rect().contains(p) && qGray(picture.pixel(p)) < 215;
            }
            if (drawn == count) return true;
        }
        return false;
    };
    const struct {
        const char* side;
        QPoint from, step;
        int count;
    } sides[] = {{"top", QPoint(left + 3, top), QPoint(1, 0), right - left - 6},
                 {"bottom", QPoint(left + 3, bottom), QPoint(1, 0), right - left - 6},
                 {"left", QPoint(left, top + 3), QPoint(0, 1), bottom - top - 6},
                 {"right", QPoint(right, top + 3), QPoint(0, 1), bottom - top - 6}};
    QStringList faults;
    for (const auto& side : sides)
        if (!whole(side.from, side.step, side.count))
            faults << QStringLiteral("%1: %2's %3 edge is not drawn whole")
                          .arg(where, nameOf(box), QLatin1String(side.side));
    return faults;
}

// Events are processed before the walk, so layout and painting that are still pending are done
// first. The screen comes from the Walk, and its click total grows with each call.
QStringList Walk::over(QWidget* root, const QString& where) {
    Clicker clicker;
    clicker.screen = screen_;
    clicker.where = where;
    QApplication::processEvents();
    clicker.walk(root);
    clicks_ += clicker.clicks;
    return clicker.faults;
}

} // namespace CaptionFit
