/*
 * Shows a fixed set of countries as clickable rows and turns a click into the result of the bottom
 * sheet around them. The list builds one row per table entry, and each row asks for a flag painted
 * from the dialling code, with the record's emoji as the fallback. A left click emits picked and
 * then closes the sheet with the record packed as a map. countryFromVariant unpacks such a map
 * again, so it and toVariant must agree on the key names.
 */
#include "shell/ui/country_picker_list.h"

#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/ui/bottom_sheet.h"
#include "shell/ui/chip.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

QVariantMap CountryRecord::toVariant() const {
    return {{QStringLiteral("name"), name}, {QStringLiteral("code"), code}, {QStringLiteral("flag"), flag}};
}

const std::vector<CountryRecord>& countryPickerCountries() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The codes are compared as exact strings in countryFlagPixmap: an entry added
    // here without a branch there shows its emoji.
    static const std::vector<CountryRecord> countries = {
        {QStringLiteral("Yemen (اليمن)"), QStringLiteral("+967"), QStringLiteral("🇾🇪")},
        {QStringLiteral("Saudi Arabia (المملكة العربية السعودية)"), QStringLiteral("+966"), QStringLiteral("🇸🇦")},
        {QStringLiteral("UAE (الإمارات)"), QStringLiteral("+971"), QStringLiteral("🇦🇪")},
        {QStringLiteral("Egypt (مصر)"), QStringLiteral("+20"), QStringLiteral("🇪🇬")},
        {QStringLiteral("Jordan (الأردن)"), QStringLiteral("+962"), QStringLiteral("🇯🇴")},
        {QStringLiteral("Oman (عمان)"), QStringLiteral("+968"), QStringLiteral("🇴🇲")},
    };
    return countries;
}

std::optional<CountryRecord> countryFromVariant(const QVariant& value) {
    // Tests for exactly a QVariantMap, so an empty result, or one of another type, gives no
    // country rather than a blank record.
    if (!value.isValid() || value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = value.toMap();
    // Only the code is required; a missing name or flag comes out as an empty string.
    if (!map.contains(QStringLiteral("code"))) return std::nullopt;
    return CountryRecord{map.value(QStringLiteral("name")).toString(), map.value(QStringLiteral("code")).toString(),
                         map.value(QStringLiteral("flag")).toString()};
}

QPixmap countryFlagPixmap(const QString& code, int height) {
    // Three to two in whole numbers: height 16 gives width 24, height 15 gives 22.
    const int width = height * 3 / 2;
    const qreal dpr = 2.0;
    QPixmap pixmap(QSize(width, height) * dpr);
    // The pixmap holds twice the pixels each way, 48 by 32 for a flag of 24 by 16. With the ratio
    // set before the painter starts, all drawing below can use the smaller logical size.
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width, height), 2, 2);
    p.setClipPath(clip);
    const QColor red(0xCE, 0x11, 0x26), white(Qt::white), black(Qt::black), green(0x00, 0x73, 0x2F);
    const auto stripes = [&](std::initializer_list<QColor> colors, double left = 0) {
        // Three colours at height 16 give stripes of 5.33 starting at 0, 5.33 and 10.67. The extra
        // 0.5 in the fill overlaps the next stripe, which hides the antialiased seam; below the
        // last stripe the clip cuts it off.
        const double h = static_cast<double>(height) / colors.size();
        int i = 0;
        for (const QColor& c : colors) p.fillRect(QRectF(left, i++ * h, width - left, h + 0.5), c);
    };
    if (code == QLatin1String("+967")) {
        stripes({red, white, black});
    } else if (code == QLatin1String("+966")) {
        p.fillRect(QRectF(0, 0, width, height), QColor(0x00, 0x6C, 0x35));
        p.setPen(QPen(white, height * 0.08));
        p.drawLine(QPointF(width * 0.22, height * 0.40), QPointF(width * 0.78, height * 0.40));
        p.drawLine(QPointF(width * 0.25, height * 0.68), QPointF(width * 0.75, height * 0.68));
    } else if (code == QLatin1String("+971")) {
        // The stripes begin at a quarter of the width, leaving the left part to the red bar filled
        // next.
        stripes({green, white, black}, width * 0.25);
        p.fillRect(QRectF(0, 0, width * 0.25, height), red);
    } else if (code == QLatin1String("+20")) {
        stripes({red, white, black});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC0, 0x93, 0x00));
        p.drawEllipse(QPointF(width / 2.0, height / 2.0), height * 0.11, height * 0.11);
    } else if (code == QLatin1String("+962")) {
        stripes({black, white, QColor(0x00, 0x7A, 0x3D)});
        QPainterPath wedge;
        wedge.moveTo(0, 0);
        wedge.lineTo(width * 0.5, height / 2.0);
        wedge.lineTo(0, height);
        wedge.closeSubpath();
        p.fillPath(wedge, red);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawEllipse(QPointF(width * 0.17, height / 2.0), height * 0.07, height * 0.07);
    } else if (code == QLatin1String("+968")) {
        stripes({white, red, green}, width * 0.3);
        p.fillRect(QRectF(0, 0, width * 0.3, height), red);
    } else {
        // A null pixmap, not the transparent one, tells the caller that there is no drawing for
        // this code.
        return {};
    }
    p.setClipping(false);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    // Some branches above leave a solid brush set; without this reset the outline would fill the
    // whole flag with that colour.
    p.setBrush(Qt::NoBrush);
    // Inset by half a unit so that the one-unit pen falls wholly inside the pixmap instead of
    // losing its outer half.
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 2, 2);
    return pixmap;
}

CountryPickerRow::CountryPickerRow(CountryRecord country, QWidget* parent)
    : QWidget(parent), m_country(std::move(country)) {
    setObjectName(QStringLiteral("CountryPickerRow"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 10);
    layout->setSpacing(14);
    auto* flag = new QLabel(this);
    // Reads m_country because the parameter has already been moved from. Height 16 makes the flag
    // 24 wide, which fits the fixed column of 28.
    const QPixmap painted = countryFlagPixmap(m_country.code, 16);
    if (painted.isNull()) {
        flag->setText(m_country.flag);
        flag->setFont(appFont(22));
    } else {
        flag->setPixmap(painted);
    }
    // The same width for a painted flag and an emoji keeps the names of all rows in line.
    flag->setFixedWidth(28);
    auto* name = new QLabel(m_country.name, this);
    QFont nameFont = appFont(14, 500);
    nameFont.setPixelSize(14);  // 13.5 px rounds to 14 on a pixel-sized font
    name->setFont(nameFont);
    // The names begin in Latin letters; without an absolute side they would sit by the code in Arabic.
    name->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                       (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    auto* code = new QLabel(m_country.code, this);
    code->setFont(appFont(14, 700));
    // The code reads left to right in either language.
    code->setLayoutDirection(Qt::LeftToRight);
    // The characters U+2066 and U+2069 isolate the code as left-to-right text, so the plus sign
    // stays in front of the digits on an Arabic page too.
    code->setText(QChar(0x2066) + m_country.code + QChar(0x2069));
    layout->addWidget(flag);
    layout->addWidget(name, 1);
    layout->addWidget(code);
    setMinimumHeight(52);
}

void CountryPickerRow::enterEvent(QEnterEvent*) {
    m_hovered = true;
    update();
}

void CountryPickerRow::leaveEvent(QEvent*) {
    m_hovered = false;
    update();
}

void CountryPickerRow::paintEvent(QPaintEvent*) {
    if (!m_hovered) return;
    QPainter p(this);
    p.fillRect(rect(), withOpacity(appTheme().colors.primary, 0.06));
}

// Taking the press makes the release come here rather than to the sheet behind the row.
void CountryPickerRow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CountryPickerRow::mouseReleaseEvent(QMouseEvent* event) {
    // The release comes here even when the pointer has left the row since the press, so dragging
    // off before letting go cancels the choice.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // Listeners hear of the choice before the sheet starts to close. A row outside a sheet still
    // emits and simply has nothing to close.
    emit picked(m_country);
    if (BottomSheet* sheet = BottomSheet::of(this)) sheet->close(m_country.toVariant());
}

CountryPickerList::CountryPickerList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CountryPickerList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 16);
    layout->setSpacing(0);
    const auto& countries = countryPickerCountries();
    for (size_t i = 0; i < countries.size(); ++i) {
        // The divider goes before every row but the first, so six countries get five dividers and
        // none at the ends.
        if (i > 0) layout->addWidget(new Divider(Qt::Horizontal, this));
        layout->addWidget(new CountryPickerRow(countries[i], this));
    }
}
