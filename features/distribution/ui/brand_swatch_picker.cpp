/*
 * Builds one checkable round button per palette colour and keeps m_color and the check marks in
 * step. A click runs through setColor, which stores the colour and updates the buttons, and then
 * colorChosen is emitted; a direct call of setColor emits nothing. Buttons are found again by
 * their shared object name and their "hex" property, so both must be set on each.
 */
#include "features/distribution/ui/brand_swatch_picker.h"

#include "features/distribution/data/brand_color_palette.h"
#include "shell/ui/flow_layout.h"
#include "shell/ui/icons.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

// One round swatch; it paints the ring and the check itself, so the chosen one reads in any theme.
class BrandSwatchButton : public QAbstractButton {
public:
    BrandSwatchButton(QString hex, QWidget* parent) : QAbstractButton(parent), m_hex(std::move(hex)) {
        setFixedSize(40, 40);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_hex);
        setObjectName(QStringLiteral("BrandSwatch"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fill = colorFromBrandHex(m_hex);
        // Half of the 3 px ring falls outside the ellipse it follows, so an inset of 1.5 keeps it
        // inside the 40 px widget.
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(isChecked() ? QPen(fill.darker(140), 3) : QPen(QColor(0, 0, 0, 30), 1));
        p.setBrush(fill);
        p.drawEllipse(box);
        if (isChecked()) p.drawPixmap(rect().adjusted(10, 10, -10, -10), kitPixmap(KitIcon::check, Qt::white, 20));
        if (hasFocus()) {
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box.adjusted(5, 5, -5, -5));
        }
    }

private:
    QString m_hex;
};

}  // namespace

BrandSwatchPicker::BrandSwatchPicker(QWidget* parent) : QWidget(parent), m_color(defaultBrandColor()) {
    auto* flow = new FlowLayout(this, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& hex : brandColorPalette()) {
        auto* button = new BrandSwatchButton(hex, this);
        button->setProperty("hex", hex);
        button->setChecked(hex == m_color);
        connect(button, &QAbstractButton::clicked, this, [this, hex] {
            // Qt has already toggled the button by now, so clicking the chosen swatch unchecks it;
            // setColor checks it again.
            setColor(hex);
            emit colorChosen(hex);
        });
        flow->addWidget(button);
    }
}

void BrandSwatchPicker::setColor(const QString& hex) {
    // The match is on the exact string: a colour outside the palette is stored, but no swatch is
    // checked.
    m_color = hex;
    for (auto* button : findChildren<QAbstractButton*>(QStringLiteral("BrandSwatch")))
        button->setChecked(button->property("hex").toString() == hex);
}

QWidget* BrandSwatchPicker::swatch(const QString& hex) const {
    for (auto* button : findChildren<QAbstractButton*>(QStringLiteral("BrandSwatch")))
        if (button->property("hex").toString() == hex) return button;
    return nullptr;
}
