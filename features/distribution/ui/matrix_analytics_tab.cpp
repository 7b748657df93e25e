/*
 * Shows the matrix as three sector tiles and two boxes of bar rows, or a single line of text when
 * there is no matrix. A new matrix and a language change take the same path: retranslate writes
 * the texts, picks the page, counts the partners and has the rows built afresh. Rows are thrown
 * away rather than updated, since their names, units and bar scale can all change. Clicks leave
 * through the action callbacks, with a key for the data and a title for the reader; an unset
 * callback makes the click do nothing.
 */
#include "features/distribution/ui/matrix_analytics_tab.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/ui/dashboard_look.h"
#include "features/distribution/ui/distribution_icons.h"
#include "features/distribution/ui/matrix_rules.h"
#include "features/distribution/ui/matrix_tiles.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// One row of a bar box: the shown name (at most 140 px), the bar, the count pill and a chevron. A button, so it
// is reached and pressed without the mouse too.
class MatrixBarRow : public QAbstractButton {
public:
    // The body reads m_name and m_pill because the parameters have been moved from. An empty onTap
    // is not connected, since calling an empty std::function throws. The object name is what
    // specialtyRows and geographyRows search for, and the properties make the painted values
    // readable from outside.
    MatrixBarRow(QString name, double fill, QString pill, std::function<void()> onTap)
        : m_name(std::move(name)), m_fill(fill), m_pill(std::move(pill)) {
        setFocusPolicy(Qt::StrongFocus);
        if (onTap) connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
        setObjectName(QStringLiteral("MatrixBarRow"));
        setProperty("shownName", m_name);
        setProperty("fill", m_fill);
        setProperty("pill", m_pill);
        setFixedHeight(52);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_name + QLatin1Char(' ') + m_pill);
    }

protected:
    // Everything is painted by hand along one line from the start edge: name, bar, pill, chevron.
    // With a row 500 px wide the box is 472; a pill of 58 leaves 472 - 152 - 58 - 12 - 28 = 222
    // for the bar, so the pill spans 386 to 444 and the chevron begins at 450.
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = appTheme().colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (hasFocus()) {
            QColor focus = c.primary;
            focus.setAlphaF(0.08);
            p.fillRect(rect(), focus);
        }
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRect box = rect().adjusted(14, 0, -14, 0);
        const QFont nameFont = appFont(13, 700);
        const QFont pillFont = appFont(11, 800);
        const int nameWidth = std::min(140, QFontMetrics(nameFont).horizontalAdvance(m_name));
        const int pillWidth = QFontMetrics(pillFont).horizontalAdvance(m_pill) + 18;
        auto span = [&](int from, int width) {  // a span measured from the start edge
            // QRect::right() is the last pixel inside, hence the + 1: with box.right() at 485, a
            // span from 0 of width 140 starts at 346 and ends exactly at 485.
            return rtl ? QRect(box.right() - from - width + 1, box.top(), width, box.height())
                       : QRect(box.left() + from, box.top(), width, box.height());
        };
        p.setFont(nameFont);
        p.setPen(c.onSurface);
        // AlignAbsolute keeps Qt from swapping left and right again in a right-to-left layout, as
        // the side is already chosen here.
        p.drawText(span(0, 140), int(Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft)),
                   QFontMetrics(nameFont).elidedText(m_name, Qt::ElideRight, 140));
        Q_UNUSED(nameWidth);
        const int barFrom = 152;
        // The bar takes what the other parts leave, but at least 20 px, so a narrow row can't give
        // it a negative width.
        const int barWidth = std::max(20, box.width() - barFrom - pillWidth - 12 - 28);
        // 21 px off the top and bottom of the 52 px row leave a track 10 high, so the radius of 5
        // makes round ends. The pill works alike: 24 high, radius 12.
        const QRect track = span(barFrom, barWidth).adjusted(0, 21, 0, -21);
        p.setPen(Qt::NoPen);
        p.setBrush(c.surfaceContainerHighest);
        p.drawRoundedRect(track, 5, 5);
        if (m_fill > 0) {
            // The fill is a share of the track: 0.5 of 222 px paints 111, growing from the right
            // edge in Arabic. A fill of zero paints no bar at all.
            const int filled = int(track.width() * m_fill);
            const QRect bar = rtl ? QRect(track.right() - filled + 1, track.top(), filled, track.height())
                                  : QRect(track.left(), track.top(), filled, track.height());
            p.setBrush(c.primary);
            p.drawRoundedRect(bar, 5, 5);
        }
        const QRect pill = span(barFrom + barWidth + 12, pillWidth).adjusted(0, 14, 0, -14);
        QColor pillFill = c.primary;
        pillFill.setAlphaF(0.12);
        p.setBrush(pillFill);
        p.drawRoundedRect(pill, 12, 12);
        p.setFont(pillFont);
        p.setPen(c.primary);
        p.drawText(pill, Qt::AlignCenter, m_pill);
        const QRect chevron = span(box.width() - 22, 22).adjusted(0, 15, 0, -15);
        p.save();
        // Mirrors the icon about its own centre, so it points towards the end edge in a
        // right-to-left layout; restore() undoes it.
        if (rtl) {
            p.translate(chevron.center());
            p.scale(-1, 1);
            p.translate(-chevron.center());
        }
        paintDistributionIcon(p, chevron, QStringLiteral("chevron_right"), c.onSurfaceVariant);
        p.restore();
    }

private:
    QString m_name;
    double m_fill;
    QString m_pill;
};

QWidget* matrixBarBox() {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("MatrixBarBox"));
    // The id selector limits the border to the box; a bare rule would pass it on to the rows and
    // lines inside.
    box->setStyleSheet(QStringLiteral("#MatrixBarBox { border: 1px solid %1; border-radius: 14px; }")
                           .arg(appTheme().colors.outlineVariant.name()));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    return box;
}

// takeAt hands over the layout item but not its widget, so both are deleted. Deleting at once, not
// later, means a search for rows right after a rebuild finds no old ones.
void matrixClearBox(QWidget* box) {
    QLayout* layout = box->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void matrixAddRow(QWidget* box, QWidget* row) {
    auto* layout = box->layout();
    // The line goes before a row and is skipped for the first, so three rows give five layout
    // items and no line at either end. This relies on the box having been cleared before the first
    // row.
    if (layout->count() > 0) {
        auto* line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(appTheme().colors.outlineVariant.name()));
        layout->addWidget(line);
    }
    layout->addWidget(row);
}

}  // namespace

MatrixAnalyticsTab::MatrixAnalyticsTab(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("MatrixAnalyticsTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    outer->addWidget(m_stack);
    // The empty text must be added first: showsEmpty and retranslate take page 0 as empty and page
    // 1 as content.
    m_empty = dashboard_look::emptyText(QStringLiteral("AnalyticsEmpty"));
    m_stack->addWidget(m_empty);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, dashboard_look::kFloatingRoom);
    layout->setSpacing(14);
    scroll->setWidget(content);
    m_stack->addWidget(scroll);

    m_sectorsHeading = dashboard_look::label(QStringLiteral("SectorsHeading"), 15, 800);
    m_sectorsHeading->setWordWrap(true);
    layout->addWidget(m_sectorsHeading);
    auto* sectors = new QHBoxLayout;
    sectors->setSpacing(10);
    // The order here is the order of m_sectors, and retranslate writes the numbers by index 0, 1
    // and 2; moving an entry means moving its number there.
    const struct {
        const char* key;
        const char* icon;
        QColor color;
        const char* titleEn;
        const char* titleAr;
    } tiles[] = {
        {"clinics", "medical_services", dashboard_look::kBlue, "Clinics & Solo Practices", "العيادات والمراكز الطبية"},
        {"pharmacies", "local_pharmacy", dashboard_look::kGreen, "Partner Pharmacies", "الصيدليات ومخزون الرف"},
        // The audience drilldown has no diagnostics sector; its wholesalers list is the nearest it serves.
        {"wholesalers", "science", dashboard_look::kOrange, "All Diagnostic Centers", "المختبرات ومراكز الأشعة"},
    };
    for (const auto& t : tiles) {
        const QString key = QString::fromLatin1(t.key);
        const QString titleEn = QString::fromUtf8(t.titleEn);
        const QString titleAr = QString::fromUtf8(t.titleAr);
        auto* tile = new SectorTile(key, QString::fromLatin1(t.icon), t.color, [this, key, titleEn, titleAr] {
            // The title is translated at the click, so it follows the language of that moment. It
            // is the longer drilldown title, not the short label on the tile.
            if (m_actions.sector) m_actions.sector(key, tr2(titleEn, titleAr));
        });
        sectors->addWidget(tile, 1);
        m_sectors.append(tile);
    }
    layout->addLayout(sectors);
    m_specialtyHeading = dashboard_look::label(QStringLiteral("SpecialtyHeading"), 15, 800);
    m_specialtyHeading->setWordWrap(true);
    layout->addWidget(m_specialtyHeading);
    m_specialtyBox = matrixBarBox();
    layout->addWidget(m_specialtyBox);
    m_geographyHeading = dashboard_look::label(QStringLiteral("GeographyHeading"), 15, 800);
    m_geographyHeading->setWordWrap(true);
    layout->addWidget(m_geographyHeading);
    m_geographyBox = matrixBarBox();
    layout->addWidget(m_geographyBox);
    layout->addStretch(1);
    // Has to come last, since it writes to the labels made above. With no matrix yet it sets the
    // headings and shows the empty page.
    retranslate();
}

// QList::value gives null for an index outside the list instead of failing.
SectorTile* MatrixAnalyticsTab::sectorTile(int index) const { return m_sectors.value(index); }

QList<QWidget*> MatrixAnalyticsTab::specialtyRows() const {
    return m_specialtyBox->findChildren<QWidget*>(QStringLiteral("MatrixBarRow"));
}

QList<QWidget*> MatrixAnalyticsTab::geographyRows() const {
    return m_geographyBox->findChildren<QWidget*>(QStringLiteral("MatrixBarRow"));
}

bool MatrixAnalyticsTab::showsEmpty() const { return m_stack->currentIndex() == 0; }

// A null matrix is allowed and brings back the empty page.
void MatrixAnalyticsTab::show(std::shared_ptr<const SupervisorMatrix> matrix) {
    m_matrix = std::move(matrix);
    retranslate();
}

void MatrixAnalyticsTab::retranslate() {
    m_empty->setText(tr2("No Analytics Data Found.", "لا توجد بيانات تحليلات متاحة حالياً."));
    m_sectorsHeading->setText(tr2("Healthcare Sectors & Activities (Tap to Drilldown)",
                                  "قطاعات الرعاية الصحية والأنشطة (انقر للاستكشاف والتحليل)"));
    m_specialtyHeading->setText(tr2("🩺 Clinical Specialties (Tap to View Doctors, Patients & Prescriptions)",
                                    "🩺 التخصصات السريرية (انقر لعرض أطباء التخصص والمرضى والوصفات)"));
    m_geographyHeading->setText(tr2("📍 Geographic Distribution (Tap to View All Zone Facilities)",
                                    "📍 التوزيع الجغرافي للمنشآت (انقر لعرض منشآت المحافظة)"));
    m_stack->setCurrentIndex(m_matrix ? 1 : 0);
    // Everything below reads the matrix. On this return the old tiles and rows stay as they were,
    // hidden behind the empty page.
    if (!m_matrix) return;
    qint64 pharmacies = 0;
    qint64 diagnostics = 0;
    // Two tiles are counted from the partner list, with laboratories and radiology sharing one
    // number; the clinics tile takes a ready figure from the KPIs instead. Partners of other types
    // are counted in neither.
    for (const NetworkPartner& partner : m_matrix->partners) {
        if (partner.partnerType == QLatin1String("pharmacy")) ++pharmacies;
        if (partner.partnerType == QLatin1String("laboratory") || partner.partnerType == QLatin1String("radiology")) ++diagnostics;
    }
    m_sectors[0]->setTexts(matrix_rules::plainKpi(m_matrix->kpis, "total_doctors_reached"),
                           tr2("Clinics & Doctors", "العيادات والأطباء"));
    m_sectors[1]->setTexts(QString::number(pharmacies), tr2("Pharmacies", "الصيدليات الشريكة"));
    m_sectors[2]->setTexts(QString::number(diagnostics), tr2("Labs & Imaging", "المختبرات والأشعة"));
    rebuildRows();
}

void MatrixAnalyticsTab::rebuildRows() {
    matrixClearBox(m_specialtyBox);
    matrixClearBox(m_geographyBox);
    const bool arabic = isArabic();
    // The largest count sets the scale for its own box, so specialties and geography are measured
    // apart. It needs a full pass first, because the rows need not come sorted. An empty list adds
    // no rows, so the zero is never used as a scale.
    qint64 topSpecialty = 0;
    for (const SpecialtyBucket& s : m_matrix->specialtyMatrix) topSpecialty = std::max(topSpecialty, s.count);
    for (const SpecialtyBucket& s : m_matrix->specialtyMatrix) {
        const QString shown = matrix_rules::specialtyShownName(s.specialtyDisplay, arabic);
        const QString key = s.specialization;
        // The key is captured beside the shown name because the name depends on the language while
        // the key does not. Both are copies, so the click does not reach into the matrix.
        matrixAddRow(m_specialtyBox, new MatrixBarRow(shown, matrix_rules::barFill(s.count, topSpecialty),
                                                      QString::number(s.count) + QLatin1Char(' ') + tr2("Docs", "طبيب"),
                                                      [this, key, shown] { if (m_actions.specialty) m_actions.specialty(key, shown); }));
    }
    qint64 topGeography = 0;
    for (const GeographyBucket& g : m_matrix->geography) topGeography = std::max(topGeography, g.clinicCount);
    for (const GeographyBucket& g : m_matrix->geography) {
        const QString shown = matrix_rules::geographyShownName(g.nameEn, g.nameAr, arabic);
        const QString key = g.nameEn;
        // The geography action takes the title first and the key second, the reverse of the
        // specialty action. Both are strings, so a swap would compile unnoticed.
        matrixAddRow(m_geographyBox, new MatrixBarRow(shown, matrix_rules::barFill(g.clinicCount, topGeography),
                                                      QString::number(g.clinicCount) + QLatin1Char(' ') + tr2("Sites", "منشأة"),
                                                      [this, key, shown] { if (m_actions.geography) m_actions.geography(shown, key); }));
    }
}
