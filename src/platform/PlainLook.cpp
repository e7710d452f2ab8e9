#include "platform/PlainLook.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QIconEngine>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace PlainLook {

namespace {

// The colours a style derives from a background for the bevels of what stands on it.
void SetBackgroundShades(QPalette& palette, const QColor& background) {
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Light, background.lighter(115));
    palette.setColor(QPalette::Midlight, background.lighter(107));
    palette.setColor(QPalette::Dark, background.darker(150));
    palette.setColor(QPalette::Shadow, background.darker(300));
}

// The name of the desktop's widget style, which the application's own style draws through.
QString& DesktopStyle() {
    static QString name;
    if (name.isEmpty()) name = QApplication::style()->name();
    return name;
}

// A style of the application's kind that draws the few parts these controls change. One instance
// serves every control; it is given to the controls themselves, never to their children.
class Style : public QProxyStyle {
public:
    Style() : QProxyStyle(DesktopStyle()) { setParent(qApp); }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element == PE_PanelLineEdit && frame) {
            // A framed box is filled inside its outer pixel, then the frame is drawn in the box's
            // shades; a box without a frame is filled whole.
            QStyleOptionFrame shaded(*frame);
            const QColor background = shaded.palette.color(QPalette::Base);
            SetBackgroundShades(shaded.palette, background);
            if (shaded.lineWidth <= 0) {
                painter->fillRect(option->rect, background);
                return;
            }
            painter->fillRect(option->rect.adjusted(1, 1, -1, -1), background);
            baseStyle()->drawPrimitive(PE_FrameLineEdit, &shaded, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        switch (element) {
        case CE_MenuBarEmptyArea:
            painter->fillRect(option->rect, option->palette.window());
            return;
        case CE_MenuBarItem: {
            QProxyStyle::drawControl(element, option, painter, widget);
            // Only the highlighted entry keeps the style's line along its foot.
            const QRect r = option->rect;
            if (!(option->state & State_Selected))
                painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), option->palette.window());
            return;
        }
        case CE_ComboBoxLabel:
            if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
                const QRect edit = subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget);
                painter->save();
                painter->setClipRect(edit);
                drawItemText(painter, edit.adjusted(LabelIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             box->palette, box->state & State_Enabled, box->currentText,
                             QPalette::ButtonText);
                painter->restore();
                return;
            }
            break;
        default:
            break;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control != CC_ComboBox) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // A boxed list: the Button colour inside a one-pixel frame in the Light one.
        painter->fillRect(option->rect, option->palette.color(QPalette::Button));
        painter->setPen(option->palette.color(QPalette::Light));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        QStyleOption arrow(*option);
        arrow.rect = subControlRect(control, option, SC_ComboBoxArrow, widget);
        baseStyle()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control == CC_ComboBox) {
            const QRect inner = option->rect.adjusted(1, 1, -1, -1);
            switch (part) {
            case SC_ComboBoxFrame:
            case SC_ComboBoxListBoxPopup:
                return option->rect;
            case SC_ComboBoxEditField:
                return QRect(inner.left(), inner.top(), inner.width() - ArrowWidth, inner.height());
            case SC_ComboBoxArrow:
                return QRect(inner.right() - ArrowWidth + 1, inner.top(), ArrowWidth, inner.height());
            default:
                break;
            }
        }
        return QProxyStyle::subControlRect(control, option, part, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        // A boxed list opens as a plain list below the box, not as a menu over it.
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }

private:
    static constexpr int ArrowWidth = 16;
    static constexpr int LabelIndent = 4;
};

// A stock picture of a style, loaded from the style when it is first drawn or measured.
class DeferredIcon : public QIconEngine {
public:
    DeferredIcon(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredIcon(*this); }
    QString key() const override { return QStringLiteral("deferred-icon"); }

private:
    const QIcon& icon() {
        if (!loaded_ && style_) icon_ = style_->standardIcon(which_);
        loaded_ = true;
        return icon_;
    }
    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool loaded_ = false;
};

class ApplicationStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredIcon(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

Style* Shared() {
    static QPointer<Style> style;
    if (!style) style = new Style;
    return style;
}

} // namespace

void InstallApplicationStyle() {
    QApplication::setStyle(new ApplicationStyle(DesktopStyle()));
}

void SetTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    control->setPalette(palette);
}

void SetFilledBox(QLineEdit* box, const QColor& background, const QColor& text, const QColor& disabledText) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    box->setPalette(palette);
    if (box->style() != Shared()) box->setStyle(Shared());
}

void BoxedList::setColours(const QColor& text, const QColor& background, const QColor& border) {
    text_ = text;
    background_ = background;
    border_ = border;
    update();
}

void BoxedList::showPopup() {
    // The style decides how the list opens; giving it only now keeps the list's view from being
    // made while the box is merely shown.
    if (style() != Shared()) setStyle(Shared());
    QComboBox::showPopup();
}

void BoxedList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    // The colours go into this drawing only: a palette of the list would pass on to its opened list.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.palette.setColor(QPalette::Button, background_);
    option.palette.setColor(QPalette::Light, border_);
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        option.palette.setColor(role, text_);
    Shared()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
    Shared()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, this);
}

void SetMenuBarColour(QMenuBar* bar, const QColor& colour) {
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Button, colour);
    SetBackgroundShades(palette, colour);
    bar->setPalette(palette);
    if (bar->style() != Shared()) bar->setStyle(Shared());
    bar->update();
}

void StyleWhenShown(QMenu* menu, const char* sheet) {
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, sheet] {
        if (menu->styleSheet().isEmpty()) menu->setStyleSheet(QString::fromLatin1(sheet));
    });
}

QString WrappedAtWords(const QString& caption, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(caption) <= width) return caption;
    QStringList lines;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace PlainLook
