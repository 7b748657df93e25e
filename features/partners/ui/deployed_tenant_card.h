#pragma once

#include "features/partners/data/deployed_facility.h"

#include <QWidget>

#include <functional>

class HoverCard;
class QGraphicsOpacityEffect;
class ElidedLabel;
class QLabel;
class QVariantAnimation;

// One deployed tenant in the network grid: type icon, name, subdomain and phone, a red border when the tenant
// is inactive (it stays tappable). It fades in and grows from 95 % when its entrance starts.
class DeployedTenantCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntranceMs = 375;

    DeployedTenantCard(const DeployedFacility& facility, std::function<void()> onTap, QWidget* parent = nullptr);

    void startEntrance(int delayMs);
    void retranslate();
    const DeployedFacility& facility() const { return m_facility; }
    HoverCard* hoverCard() const { return m_card; }
    QString subtitleText() const;
    // 0 before the entrance, 1 once it has ended.
    double entrance() const { return m_progress; }

private:
    void applyEntrance();

    DeployedFacility m_facility;
    HoverCard* m_card;
    ElidedLabel* m_subtitle;
    QLabel* m_arrow;
    QGraphicsOpacityEffect* m_fade;
    QVariantAnimation* m_animation;
    double m_progress = 0.0;
};
