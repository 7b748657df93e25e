/*
 * Reads the device's position and shows it in a form row. readGpsCoordinates() asks for the
 * service, then the permission, then the position, and turns each failure into an empty result.
 * acquire() runs it and stores what came back, and refresh() derives the text, colour, ring and
 * icon from the stored state, so it must follow each change to that state.
 */
#include "features/distribution/ui/onboarding_gps_row.h"

#include "core/l10n/number_text.h"
#include "core/platform/geolocation.h"
#include "core/theme/app_theme.h"
#include "features/distribution/ui/distribution_icons.h"
#include "shell/ui/elided_label.h"
#include "shell/ui/progress_ring.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

QCoro::Task<std::optional<QString>> readGpsCoordinates() {
    try {
        std::shared_ptr<Geolocation> location = Geolocation::installed();
        if (!location || !co_await location->isLocationServiceEnabled()) co_return std::nullopt;
        LocationPermission permission = co_await location->checkPermission();
        // The permission is requested just once, and a second denied ends the read. Any other
        // answer goes on to the position call, and an exception from there ends in the catch
        // below.
        if (permission == LocationPermission::denied) permission = co_await location->requestPermission();
        if (permission == LocationPermission::denied) co_return std::nullopt;
        const GeoPosition fix = co_await location->currentPosition(std::nullopt);
        co_return coordinatesText(fix.latitude, fix.longitude);
    } catch (...) {
        // No position is no failure: the form goes without one.
        co_return std::nullopt;
    }
}

OnboardingGpsRow::OnboardingGpsRow(QColor accent, QWidget* parent)
    : QWidget(parent), m_text(new ElidedLabel(1)), m_button(new QToolButton), m_ring(new ProgressRing(24)) {
    const ColorScheme& c = appTheme().colors;
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("OnboardingGpsBox"));
    box->setMinimumHeight(56);
    box->setStyleSheet(QStringLiteral("#OnboardingGpsBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(c.surfaceContainerHighest.name(), c.outlineVariant.name()));
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(14, 0, 14, 0);
    m_text->setObjectName(QStringLiteral("OnboardingGpsText"));
    boxLayout->addWidget(m_text, 1);

    m_button->setObjectName(QStringLiteral("OnboardingGpsButton"));
    m_button->setFixedSize(56, 56);
    m_button->setIconSize(QSize(24, 24));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 12px; }").arg(accent.name()));
    m_button->setAccessibleName(QStringLiteral("GPS"));
    auto* ringLayout = new QHBoxLayout(m_button);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    ringLayout->addWidget(m_ring, 0, Qt::AlignCenter);
    m_ring->setColor(Qt::white);
    // The ring lies over the middle of the button, so mouse events must pass through it to reach
    // the button.
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nobody waits for the returned task; the capture carries on by itself, and another press
    // starts a further one.
    connect(m_button, &QToolButton::clicked, this, [this] { acquire(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(box, 1);
    row->addWidget(m_button);
    refresh();
}

void OnboardingGpsRow::setPlaceholder(const QString& text) {
    m_placeholder = text;
    refresh();
}

QCoro::Task<void> OnboardingGpsRow::acquire() {
    // The row can be destroyed during the wait, which has no time limit here, so self is tested
    // before the result is stored.
    QPointer<OnboardingGpsRow> self(this);
    m_locating = true;
    refresh();
    emit locatingChanged(true);
    const std::optional<QString> fix = co_await readGpsCoordinates();
    if (!self) co_return;
    // A failed read leaves the coordinates from an earlier one in place.
    if (fix) m_coordinates = *fix;
    // With two captures running, the first to end clears the flag and emits false. The second
    // finds the flag cleared, so it stores its position without emitting again.
    if (m_locating) {
        m_locating = false;
        emit locatingChanged(false);
    }
    refresh();
}

void OnboardingGpsRow::refresh() {
    const ColorScheme& c = appTheme().colors;
    const bool held = !m_coordinates.isEmpty();
    const QString full = held ? QStringLiteral("GPS: ") + m_coordinates : m_placeholder;
    m_text->setText(full);
    // The label may shorten the text, so the tooltip and the accessible name carry it in full.
    m_text->setToolTip(full);
    m_text->setAccessibleName(full);
    m_text->setColor(held ? AppColors::successGreen : c.onSurfaceVariant);
    m_ring->setVisible(m_locating);
    // The icon is taken away while locating because the ring is drawn in the same place.
    m_button->setIcon(m_locating ? QIcon() : distributionIcon(QStringLiteral("my_location"), 24, Qt::white));
}
