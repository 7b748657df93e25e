/*
 * Shows twelve monthly targets as tiles that it positions itself, without a layout. The
 * constructor makes the tiles once; setTargets changes only their text and style, while a new
 * column count, size or layout direction runs placeTiles again. heightForWidth repeats the
 * arithmetic of placeTiles, so a change to the tile shape or gap belongs in both.
 */
#include "features/marketing/ui/month_goals_grid.h"

#include "core/theme/text_styles.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kGap = 8;
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

MonthGoalsGrid::MonthGoalsGrid(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const char* month : kMonths) {
        auto* tile = new QWidget(this);
        tile->setObjectName(QStringLiteral("MonthTile"));
        // A plain QWidget paints a style sheet background reliably only with this attribute.
        tile->setAttribute(Qt::WA_StyledBackground);
        auto* column = new QVBoxLayout(tile);
        column->setContentsMargins(4, 4, 4, 4);
        column->setSpacing(2);
        auto* label = new QLabel(QString::fromLatin1(month), tile);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(appFont(12, 600));
        auto* value = new QLabel(tile);
        value->setObjectName(QStringLiteral("MonthValue"));
        value->setAlignment(Qt::AlignCenter);
        value->setFont(appFont(16, 800));
        column->addStretch(1);
        column->addWidget(label);
        column->addWidget(value);
        column->addStretch(1);
        // Both vectors grow together, so index 0 is January in each.
        m_tiles.push_back(tile);
        m_values.push_back(value);
    }
}

void MonthGoalsGrid::setTargets(const std::array<qint64, 12>& targets) {
    for (size_t i = 0; i < 12; ++i) {
        m_values[i]->setText(QString::number(targets[i]));
        // A target of 0 or below is still printed, but in the plain style.
        const bool set = targets[i] > 0;
        m_tiles[i]->setProperty("highlighted", set);
        m_tiles[i]->setStyleSheet(set ? QStringLiteral("#MonthTile { background: #E3F2FD; border: 1px solid #90CAF9;"
                                                       " border-radius: 10px; } QLabel { color: #0088FE; }")
                                      : QStringLiteral("#MonthTile { background: white; border: 1px solid #EEEEEE;"
                                                       " border-radius: 10px; } QLabel { color: #9E9E9E; }"));
    }
}

void MonthGoalsGrid::setColumns(int columns) {
    if (columns == m_columns) return;
    m_columns = columns;
    // The height for a given width depends on the column count, so the parent layout has to ask
    // for it again.
    updateGeometry();
    placeTiles();
}

int MonthGoalsGrid::heightForWidth(int width) const {
    // Rounds up, and needs at least one column. At width 480 with 6 columns there are 2 rows of
    // tiles (480 - 40) / 6 = 73.3 wide, so the height is 2 * 73.3 / 1.2 + 8, cut to 130.
    const int rows = (12 + m_columns - 1) / m_columns;
    const double tileWidth = (width - kGap * (m_columns - 1)) / static_cast<double>(m_columns);
    return static_cast<int>(rows * tileWidth / 1.2 + kGap * (rows - 1));
}

QSize MonthGoalsGrid::sizeHint() const { return {480, heightForWidth(480)}; }

void MonthGoalsGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTiles();
}

// A language switch turns the page: the months run from the new start edge.
void MonthGoalsGrid::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) placeTiles();
}

void MonthGoalsGrid::placeTiles() {
    const double tileWidth = (width() - kGap * (m_columns - 1)) / static_cast<double>(m_columns);
    const double tileHeight = tileWidth / 1.2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < 12; ++i) {
        const int col = i % m_columns;
        const int row = i / m_columns;
        // The fraction is cut after multiplying, so it does not add up along a row. At width 480
        // with 6 columns August (i = 7) is in col 1, row 1: x is 81, or mirrored 480 - 81 - 73 =
        // 326.
        int x = static_cast<int>(col * (tileWidth + kGap));
        if (rtl) x = width() - x - static_cast<int>(tileWidth);
        m_tiles[static_cast<size_t>(i)]->setGeometry(x, static_cast<int>(row * (tileHeight + kGap)),
                                                     static_cast<int>(tileWidth), static_cast<int>(tileHeight));
    }
}
